<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>FindNote</name>
    <message>
        <source>hidden</source>
        <translation>ukryta</translation>
    </message>
    <message>
        <source>rolled up</source>
        <translation>zwinięta</translation>
    </message>
    <message>
        <source>out of reach</source>
        <translation>poza ekranem</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>niezapisana</translation>
    </message>
    <message>
        <source>(empty note)</source>
        <translation>(pusta notatka)</translation>
    </message>
    <message>
        <source>not text: opens read-only</source>
        <translation>to nie tekst: otworzy się tylko do odczytu</translation>
    </message>
    <message>
        <source>Find Note</source>
        <translation>Znajdź notatkę</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>Szukany tekst</translation>
    </message>
    <message>
        <source>Type to find a note</source>
        <translation>Wpisz, aby znaleźć notatkę</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notatki</translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation>Znalezione notatki</translation>
    </message>
    <message>
        <source>1 note</source>
        <translation>1 notatka</translation>
    </message>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n notatka</numerusform>
            <numerusform>%n notatki</numerusform>
            <numerusform>%n notatek</numerusform>
        </translation>
    </message>
    <message>
        <source>No note holds this text</source>
        <translation>Żadna notatka nie zawiera tego tekstu</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n notes</source>
        <translation>
            <numerusform>%1 z %n notatki</numerusform>
            <numerusform>%1 z %n notatek</numerusform>
            <numerusform>%1 z %n notatek</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Tackbloom: a file too big for a note</source>
        <translation>Tackbloom: plik za duży na notatkę</translation>
    </message>
    <message>
        <source>%1 in %2 holds more than a note can (%3 MiB), so it is not shown as a note. It is left as it is.</source>
        <translation>%1 w %2 zawiera więcej, niż zmieści notatka (%3 MiB), więc nie jest pokazywany jako notatka. Plik pozostaje bez zmian.</translation>
    </message>
    <message>
        <source>Tackbloom: unsaved notes restored</source>
        <translation>Tackbloom: przywrócono niezapisane notatki</translation>
    </message>
    <message>
        <source>Notes that could not be saved last time are back in %1: %2</source>
        <translation>Notatki, których ostatnio nie udało się zapisać, są z powrotem w %1: %2</translation>
    </message>
    <message>
        <source> - 1 note not saved</source>
        <translation> - 1 niezapisana notatka</translation>
    </message>
    <message numerus="yes">
        <source> - %n notes not saved</source>
        <translation>
            <numerusform> - %n niezapisana notatka</numerusform>
            <numerusform> - %n niezapisane notatki</numerusform>
            <numerusform> - %n niezapisanych notatek</numerusform>
        </translation>
    </message>
    <message>
        <source>A note could not be written to %1 (%2). The note is marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>Nie udało się zapisać notatki w %1 (%2). Notatka jest oznaczona, a zapis zostanie ponowiony; dopóki program działa, nic nie zginie.</translation>
    </message>
    <message numerus="yes">
        <source>%n notes could not be written to %1 (%2). The notes are marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>
            <numerusform>Nie udało się zapisać %n notatki w %1 (%2). Notatka jest oznaczona, a zapis zostanie ponowiony; dopóki program działa, nic nie zginie.</numerusform>
            <numerusform>Nie udało się zapisać %n notatek w %1 (%2). Notatki są oznaczone, a zapis zostanie ponowiony; dopóki program działa, nic nie zginie.</numerusform>
            <numerusform>Nie udało się zapisać %n notatek w %1 (%2). Notatki są oznaczone, a zapis zostanie ponowiony; dopóki program działa, nic nie zginie.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tackbloom: a note is not saved</source>
        <translation>Tackbloom: notatka nie jest zapisana</translation>
    </message>
    <message>
        <source>Tackbloom: a note was not deleted</source>
        <translation>Tackbloom: notatka nie została usunięta</translation>
    </message>
    <message>
        <source>%1 in %2: %3. The note stays.</source>
        <translation>%1 w %2: %3. Notatka zostaje.</translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Note menu</source>
        <translation>Menu notatki</translation>
    </message>
    <message>
        <source>click for cool stuff</source>
        <translation>kliknij po fajne rzeczy</translation>
    </message>
    <message>
        <source>Brought to you by larkspursoft.example</source>
        <translation>Przygotowane przez larkspursoft.example</translation>
    </message>
    <message>
        <source>drag to resize form</source>
        <translation>przeciągnij, aby zmienić rozmiar</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Nie zapisano: %1</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notatka</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>Notatka: %1</translation>
    </message>
    <message>
        <source>Tackbloom: notes that stick</source>
        <translation>Tackbloom: notatki na stałe</translation>
    </message>
    <message>
        <source>Larkspur Clipkeeper</source>
        <translation>Larkspur Clipkeeper</translation>
    </message>
    <message>
        <source>Timeslip: never be late</source>
        <translation>Timeslip: zawsze na czas</translation>
    </message>
    <message>
        <source>Larkspur Deskcalc</source>
        <translation>Larkspur Deskcalc</translation>
    </message>
    <message>
        <source>Pagepress: publish fast</source>
        <translation>Pagepress: publikuj szybko</translation>
    </message>
    <message>
        <source>Larkspur Iconsmith</source>
        <translation>Larkspur Iconsmith</translation>
    </message>
    <message>
        <source>Folderfox: find it fast</source>
        <translation>Folderfox: znajdź szybko</translation>
    </message>
    <message>
        <source>Larkspur Snapframe</source>
        <translation>Larkspur Snapframe</translation>
    </message>
    <message>
        <source>Wordwell: write better</source>
        <translation>Wordwell: pisz lepiej</translation>
    </message>
    <message>
        <source>Get our free trial downloads</source>
        <translation>Darmowe wersje próbne</translation>
    </message>
    <message>
        <source>Visit Larkspur Softworks</source>
        <translation>Odwiedź Larkspur Softworks</translation>
    </message>
</context>
<context>
    <name>NoteColor</name>
    <message>
        <source>&amp;Yellow</source>
        <translation>Żół&amp;ty</translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation>&amp;Zielony</translation>
    </message>
    <message>
        <source>&amp;Blue</source>
        <translation>&amp;Niebieski</translation>
    </message>
    <message>
        <source>&amp;Pink</source>
        <translation>&amp;Różowy</translation>
    </message>
    <message>
        <source>P&amp;urple</source>
        <translation>&amp;Fioletowy</translation>
    </message>
    <message>
        <source>G&amp;ray</source>
        <translation>&amp;Szary</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>&amp;Ciemny</translation>
    </message>
</context>
<context>
    <name>NoteMenu</name>
    <message>
        <source>&amp;Roll Up/Down</source>
        <translation>&amp;Zwiń/rozwiń</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Usuń</translation>
    </message>
    <message>
        <source>Font &amp;Size</source>
        <translation>&amp;Rozmiar czcionki</translation>
    </message>
    <message>
        <source>Font &amp;Color</source>
        <translation>&amp;Kolor czcionki</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Czarny</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Czerwony</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Zielony</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Niebieski</translation>
    </message>
    <message>
        <source>&amp;Note Color</source>
        <translation>Kolor &amp;notatki</translation>
    </message>
    <message>
        <source>Keep on &amp;Top</source>
        <translation>Zawsze na &amp;wierzchu</translation>
    </message>
    <message>
        <source>E&amp;xit this menu</source>
        <translation>Zamknij to &amp;menu</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>&amp;Roll Up/Down Notes</source>
        <translation>&amp;Zwiń/rozwiń notatki</translation>
    </message>
    <message>
        <source>&amp;Show/Hide Notes</source>
        <translation>&amp;Pokaż/ukryj notatki</translation>
    </message>
    <message>
        <source>&amp;Add Note</source>
        <translation>&amp;Dodaj notatkę</translation>
    </message>
    <message>
        <source>&amp;Find Note...</source>
        <translation>Z&amp;najdź notatkę...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>Za&amp;kończ</translation>
    </message>
</context>
<context>
    <name>Welcome</name>
    <message>
        <source>Enjoy your Tackbloom from %1 (%2).</source>
        <translation>Miłego korzystania z programu Tackbloom od %1 (%2).</translation>
    </message>
    <message>
        <source>You will see a small icon in your system tray, which you can click on to add notes and control them as a group.</source>
        <translation>W obszarze powiadomień zobaczysz małą ikonę; kliknij ją, aby dodawać notatki i sterować nimi wszystkimi naraz.</translation>
    </message>
    <message>
        <source>Individual notes can be controlled by the &apos;?&apos; menu.  Please visit our web site occasionally for updates ... thanks!</source>
        <translation>Każdą notatką z osobna steruje się z jej menu „?”.  Zaglądaj czasem na naszą stronę po aktualizacje ... dzięki!</translation>
    </message>
</context>
</TS>
