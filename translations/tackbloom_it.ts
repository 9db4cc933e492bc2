<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
<context>
    <name>FindNote</name>
    <message>
        <source>hidden</source>
        <translation>nascosta</translation>
    </message>
    <message>
        <source>rolled up</source>
        <translation>arrotolata</translation>
    </message>
    <message>
        <source>out of reach</source>
        <translation>fuori dallo schermo</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>non salvata</translation>
    </message>
    <message>
        <source>(empty note)</source>
        <translation>(nota vuota)</translation>
    </message>
    <message>
        <source>not text: opens read-only</source>
        <translation>non è testo: si apre in sola lettura</translation>
    </message>
    <message>
        <source>Find Note</source>
        <translation>Trova nota</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>Testo da trovare</translation>
    </message>
    <message>
        <source>Type to find a note</source>
        <translation>Digita per trovare una nota</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation>Note trovate</translation>
    </message>
    <message>
        <source>1 note</source>
        <translation>1 nota</translation>
    </message>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n nota</numerusform>
            <numerusform>%n note</numerusform>
        </translation>
    </message>
    <message>
        <source>No note holds this text</source>
        <translation>Nessuna nota contiene questo testo</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n notes</source>
        <translation>
            <numerusform>%1 di %n nota</numerusform>
            <numerusform>%1 di %n note</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Tackbloom: a file too big for a note</source>
        <translation>Tackbloom: file troppo grande per una nota</translation>
    </message>
    <message>
        <source>%1 in %2 holds more than a note can (%3 MiB), so it is not shown as a note. It is left as it is.</source>
        <translation>%1 in %2 contiene più di quanto stia in una nota (%3 MiB), quindi non viene mostrato come nota. Il file resta com&apos;è.</translation>
    </message>
    <message>
        <source>Tackbloom: unsaved notes restored</source>
        <translation>Tackbloom: note non salvate ripristinate</translation>
    </message>
    <message>
        <source>Notes that could not be saved last time are back in %1: %2</source>
        <translation>Le note che l&apos;ultima volta non è stato possibile salvare sono di nuovo in %1: %2</translation>
    </message>
    <message>
        <source> - 1 note not saved</source>
        <translation> - 1 nota non salvata</translation>
    </message>
    <message numerus="yes">
        <source> - %n notes not saved</source>
        <translation>
            <numerusform> - %n nota non salvata</numerusform>
            <numerusform> - %n note non salvate</numerusform>
        </translation>
    </message>
    <message>
        <source>A note could not be written to %1 (%2). The note is marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>Impossibile scrivere una nota in %1 (%2). La nota è contrassegnata e il salvataggio verrà ritentato; finché il programma è in esecuzione non si perde nulla.</translation>
    </message>
    <message numerus="yes">
        <source>%n notes could not be written to %1 (%2). The notes are marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>
            <numerusform>Impossibile scrivere %n nota in %1 (%2). La nota è contrassegnata e il salvataggio verrà ritentato; finché il programma è in esecuzione non si perde nulla.</numerusform>
            <numerusform>Impossibile scrivere %n note in %1 (%2). Le note sono contrassegnate e il salvataggio verrà ritentato; finché il programma è in esecuzione non si perde nulla.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tackbloom: a note is not saved</source>
        <translation>Tackbloom: una nota non è salvata</translation>
    </message>
    <message>
        <source>Tackbloom: a note was not deleted</source>
        <translation>Tackbloom: una nota non è stata eliminata</translation>
    </message>
    <message>
        <source>%1 in %2: %3. The note stays.</source>
        <translation>%1 in %2: %3. La nota resta.</translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Note menu</source>
        <translation>Menu della nota</translation>
    </message>
    <message>
        <source>click for cool stuff</source>
        <translation>fai clic per belle sorprese</translation>
    </message>
    <message>
        <source>Brought to you by larkspursoft.example</source>
        <translation>Offerto da larkspursoft.example</translation>
    </message>
    <message>
        <source>drag to resize form</source>
        <translation>trascina per ridimensionare</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Non salvata: %1</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>Nota: %1</translation>
    </message>
    <message>
        <source>Tackbloom: notes that stick</source>
        <translation>Tackbloom: note che restano</translation>
    </message>
    <message>
        <source>Larkspur Clipkeeper</source>
        <translation>Larkspur Clipkeeper</translation>
    </message>
    <message>
        <source>Timeslip: never be late</source>
        <translation>Timeslip: mai più in ritardo</translation>
    </message>
    <message>
        <source>Larkspur Deskcalc</source>
        <translation>Larkspur Deskcalc</translation>
    </message>
    <message>
        <source>Pagepress: publish fast</source>
        <translation>Pagepress: pubblica in fretta</translation>
    </message>
    <message>
        <source>Larkspur Iconsmith</source>
        <translation>Larkspur Iconsmith</translation>
    </message>
    <message>
        <source>Folderfox: find it fast</source>
        <translation>Folderfox: trovalo subito</translation>
    </message>
    <message>
        <source>Larkspur Snapframe</source>
        <translation>Larkspur Snapframe</translation>
    </message>
    <message>
        <source>Wordwell: write better</source>
        <translation>Wordwell: scrivi meglio</translation>
    </message>
    <message>
        <source>Get our free trial downloads</source>
        <translation>Scarica le prove gratuite</translation>
    </message>
    <message>
        <source>Visit Larkspur Softworks</source>
        <translation>Visita Larkspur Softworks</translation>
    </message>
</context>
<context>
    <name>NoteColor</name>
    <message>
        <source>&amp;Yellow</source>
        <translation>&amp;Giallo</translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation>&amp;Verde</translation>
    </message>
    <message>
        <source>&amp;Blue</source>
        <translation>&amp;Blu</translation>
    </message>
    <message>
        <source>&amp;Pink</source>
        <translation>&amp;Rosa</translation>
    </message>
    <message>
        <source>P&amp;urple</source>
        <translation>Vi&amp;ola</translation>
    </message>
    <message>
        <source>G&amp;ray</source>
        <translation>Gr&amp;igio</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>&amp;Scuro</translation>
    </message>
</context>
<context>
    <name>NoteMenu</name>
    <message>
        <source>&amp;Roll Up/Down</source>
        <translation>&amp;Arrotola/srotola</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Elimina</translation>
    </message>
    <message>
        <source>Font &amp;Size</source>
        <translation>&amp;Dimensione carattere</translation>
    </message>
    <message>
        <source>Font &amp;Color</source>
        <translation>&amp;Colore carattere</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Nero</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rosso</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blu</translation>
    </message>
    <message>
        <source>&amp;Note Color</source>
        <translation>Colore &amp;nota</translation>
    </message>
    <message>
        <source>Keep on &amp;Top</source>
        <translation>Sempre in &amp;primo piano</translation>
    </message>
    <message>
        <source>E&amp;xit this menu</source>
        <translation>Chiudi questo &amp;menu</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>&amp;Roll Up/Down Notes</source>
        <translation>&amp;Arrotola/srotola note</translation>
    </message>
    <message>
        <source>&amp;Show/Hide Notes</source>
        <translation>&amp;Mostra/nascondi note</translation>
    </message>
    <message>
        <source>&amp;Add Note</source>
        <translation>Aggiungi &amp;nota</translation>
    </message>
    <message>
        <source>&amp;Find Note...</source>
        <translation>&amp;Trova nota...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Esci</translation>
    </message>
</context>
<context>
    <name>Welcome</name>
    <message>
        <source>Enjoy your Tackbloom from %1 (%2).</source>
        <translation>Buon divertimento con Tackbloom di %1 (%2).</translation>
    </message>
    <message>
        <source>You will see a small icon in your system tray, which you can click on to add notes and control them as a group.</source>
        <translation>Nell&apos;area di notifica vedrai una piccola icona: fai clic su di essa per aggiungere note e gestirle tutte insieme.</translation>
    </message>
    <message>
        <source>Individual notes can be controlled by the &apos;?&apos; menu.  Please visit our web site occasionally for updates ... thanks!</source>
        <translation>Ogni nota si gestisce dal suo menu &apos;?&apos;.  Visita ogni tanto il nostro sito web per gli aggiornamenti ... grazie!</translation>
    </message>
</context>
</TS>
