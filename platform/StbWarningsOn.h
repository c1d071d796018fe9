// After stb's headers: the warnings platform/StbWarningsOff.h turned off, back on.
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
