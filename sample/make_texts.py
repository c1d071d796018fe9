#!/usr/bin/env python3
"""Writes the sample data set's question texts and answer keys (Windows-1251, CR LF).

Each question lists ten options; the options are shuffled with a fixed seed so that the
correct letters differ from question to question, and the key is written to match.
Run from anywhere: python3 sample/make_texts.py
"""
import pathlib
import random

LETTERS = "АБВГДЕЖЗИК"
HERE = pathlib.Path(__file__).resolve().parent

# (question, [(option, correct), ...]) -- ten options each.
QUESTIONS = [
    ("Какие страны входят в «Большую семёрку» (G7)?",
     [("США", True), ("Япония", True), ("Германия", True), ("Канада", True),
      ("Китай", False), ("Индия", False), ("Бразилия", False), ("Мексика", False),
      ("Австралия", False), ("Турция", False)]),
    ("Какие страны являются членами ОПЕК?",
     [("Саудовская Аравия", True), ("Венесуэла", True), ("Иран", True), ("Нигерия", True),
      ("Ирак", True), ("Норвегия", False), ("Великобритания", False), ("Канада", False),
      ("США", False), ("Мексика", False)]),
    ("Какие страны входят в Европейский союз?",
     [("Франция", True), ("Польша", True), ("Италия", True), ("Испания", True),
      ("Швеция", True), ("Норвегия", False), ("Швейцария", False), ("Великобритания", False),
      ("Исландия", False), ("Турция", False)]),
    ("Какие отрасли относятся к сфере услуг (третичному сектору)?",
     [("торговля", True), ("банковское дело", True), ("туризм", True), ("образование", True),
      ("транспорт", True), ("добыча угля", False), ("чёрная металлургия", False),
      ("рыболовство", False), ("лесозаготовки", False), ("растениеводство", False)]),
    ("Какие страны входят в первую десятку мира по добыче нефти?",
     [("США", True), ("Саудовская Аравия", True), ("Россия", True), ("Канада", True),
      ("Ирак", True), ("Япония", False), ("Франция", False), ("Германия", False),
      ("Италия", False), ("Финляндия", False)]),
    ("Какие страны — крупные производители автомобилей?",
     [("Китай", True), ("Япония", True), ("Германия", True), ("США", True),
      ("Республика Корея", True), ("Монголия", False), ("Чад", False), ("Непал", False),
      ("Исландия", False), ("Лаос", False)]),
    ("Какие страны — крупнейшие экспортёры кофе?",
     [("Бразилия", True), ("Вьетнам", True), ("Колумбия", True), ("Эфиопия", True),
      ("Канада", False), ("Норвегия", False), ("Польша", False), ("Финляндия", False),
      ("Исландия", False), ("Монголия", False)]),
    ("Какие отрасли относятся к первичному сектору экономики?",
     [("сельское хозяйство", True), ("рыболовство", True), ("добыча полезных ископаемых", True),
      ("лесное хозяйство", True), ("машиностроение", False), ("банковское дело", False),
      ("туризм", False), ("торговля", False), ("химическая промышленность", False),
      ("образование", False)]),
    ("Какие страны и территории называют «азиатскими тиграми» (новые индустриальные страны первой волны)?",
     [("Республика Корея", True), ("Сингапур", True), ("Тайвань", True),
      ("Сянган (Гонконг)", True), ("Япония", False), ("Китай", False), ("Индия", False),
      ("Вьетнам", False), ("Монголия", False), ("Непал", False)]),
    ("Какой вид транспорта выполняет наибольшую часть мирового грузооборота?",
     [("морской", True), ("автомобильный", False), ("железнодорожный", False),
      ("воздушный", False), ("трубопроводный", False), ("речной", False), ("гужевой", False),
      ("канатный", False), ("космический", False), ("велосипедный", False)]),
    ("Какие страны — крупнейшие производители пшеницы?",
     [("Китай", True), ("Индия", True), ("Россия", True), ("США", True),
      ("Исландия", False), ("Сингапур", False), ("Кувейт", False), ("Бахрейн", False),
      ("Мальта", False), ("Ямайка", False)]),
    ("Какие организации объединяют страны для экономического сотрудничества?",
     [("ЕС", True), ("АСЕАН", True), ("МЕРКОСУР", True), ("ЕАЭС", True), ("АТЭС", True),
      ("НАТО", False), ("ВОЗ", False), ("ФИФА", False), ("МОК", False), ("ЮНЕСКО", False)]),
    ("В каких странах ГЭС дают больше половины всей электроэнергии?",
     [("Норвегия", True), ("Бразилия", True), ("Парагвай", True), ("Канада", True),
      ("Польша", False), ("ЮАР", False), ("Франция", False), ("Саудовская Аравия", False),
      ("Нидерланды", False), ("Кувейт", False)]),
    ("В какой стране АЭС дают больше половины всей электроэнергии?",
     [("Франция", True), ("Норвегия", False), ("Австралия", False), ("Италия", False),
      ("Польша", False), ("Дания", False), ("Австрия", False), ("Португалия", False),
      ("Ирландия", False), ("Новая Зеландия", False)]),
    ("Какие страны — крупные экспортёры природного газа?",
     [("Катар", True), ("Норвегия", True), ("Алжир", True), ("Туркменистан", True),
      ("Австралия", True), ("Япония", False), ("Италия", False), ("Республика Корея", False),
      ("Германия", False), ("Франция", False)]),
]


def main():
    assert len(QUESTIONS) == 15
    rng = random.Random(20261215)
    for n, (question, options) in enumerate(QUESTIONS, start=1):
        assert len(options) == 10, n
        options = options[:]
        rng.shuffle(options)
        lines = [f"{n}. {question}", ""]
        lines += [f"{LETTERS[i]}) {text}" for i, (text, _) in enumerate(options)]
        key = [LETTERS[i] for i, (_, correct) in enumerate(options) if correct]
        write(HERE / "Question" / f"Question {n}.txt", lines)
        write(HERE / "Answer" / f"Answer {n}.txt", key)


def write(path, lines):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes("".join(line + "\r\n" for line in lines).encode("cp1251"))


if __name__ == "__main__":
    main()
