#!/usr/bin/env python3
"""Prints "dll function" for each function a Windows program imports by delayed loading.

Fails, naming it, for a function whose import pointer does not lead to its loading stub (null
in the file): its first call would jump to nothing.

GNU ld leaves the PE header's delay-import directory empty for dlltool's delay-import
libraries, so objdump lists none of them: their descriptors are found by the symbols
__DELAY_IMPORT_DESCRIPTOR_* instead, whose addresses are given after the program's path.
Usage: delay_imports.py EXE [DESCRIPTOR_ADDRESS_HEX ...]
"""
import struct
import sys


def main() -> int:
    data = open(sys.argv[1], "rb").read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        print(f"{sys.argv[1]}: not a PE file", file=sys.stderr)
        return 1
    sections_count = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    wide = struct.unpack_from("<H", data, optional)[0] == 0x20B
    image_base = struct.unpack_from("<Q" if wide else "<I", data, optional + (24 if wide else 28))[0]
    sections = []
    for i in range(sections_count):
        header = optional + optional_size + 40 * i
        virtual_size, address, raw_size, raw_offset = struct.unpack_from("<IIII", data, header + 8)
        sections.append((address, max(virtual_size, raw_size), raw_offset))

    def offset(rva: int) -> int:
        for address, size, raw_offset in sections:
            if address <= rva < address + size:
                return raw_offset + rva - address
        raise ValueError(f"address {rva:#x} is in no section")

    def text(rva: int) -> str:
        start = offset(rva)
        return data[start:data.index(b"\0", start)].decode("ascii")

    status = 0
    for descriptor in sys.argv[2:]:
        at = offset(int(descriptor, 16) - image_base)
        attributes, name, _, pointers, names = struct.unpack_from("<IIIII", data, at)
        base = 0 if attributes & 1 else image_base  # RVAs, or (old style) addresses
        dll = text(name - base).lower()
        entry_size = 8 if wide else 4
        ordinal_flag = 1 << (63 if wide else 31)
        entry = offset(names - base)
        pointer = offset(pointers - base)
        while True:
            value = struct.unpack_from("<Q" if wide else "<I", data, entry)[0]
            if value == 0:
                break
            function = f"#{value & 0xFFFF}" if value & ordinal_flag else text(value - base + 2)
            print(dll, function)  # a name past its two-byte hint
            if struct.unpack_from("<Q" if wide else "<I", data, pointer)[0] == 0:
                print(f"{sys.argv[1]}: {dll} {function}: no loading stub (a null pointer)",
                      file=sys.stderr)
                status = 1
            entry += entry_size
            pointer += entry_size
    return status


if __name__ == "__main__":
    sys.exit(main())
