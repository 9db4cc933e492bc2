<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>FindNote</name>
    <message>
        <source>hidden</source>
        <translation>oculta</translation>
    </message>
    <message>
        <source>rolled up</source>
        <translation>enrolada</translation>
    </message>
    <message>
        <source>out of reach</source>
        <translation>fora da tela</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>não salva</translation>
    </message>
    <message>
        <source>(empty note)</source>
        <translation>(nota vazia)</translation>
    </message>
    <message>
        <source>not text: opens read-only</source>
        <translation>não é texto: abre somente para leitura</translation>
    </message>
    <message>
        <source>Find Note</source>
        <translation>Localizar nota</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>Texto a localizar</translation>
    </message>
    <message>
        <source>Type to find a note</source>
        <translation>Digite para localizar uma nota</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notas</translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation>Notas encontradas</translation>
    </message>
    <message>
        <source>1 note</source>
        <translation>1 nota</translation>
    </message>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n nota</numerusform>
            <numerusform>%n notas</numerusform>
        </translation>
    </message>
    <message>
        <source>No note holds this text</source>
        <translation>Nenhuma nota contém este texto</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n notes</source>
        <translation>
            <numerusform>%1 de %n nota</numerusform>
            <numerusform>%1 de %n notas</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Tackbloom: a file too big for a note</source>
        <translation>Tackbloom: arquivo grande demais para uma nota</translation>
    </message>
    <message>
        <source>%1 in %2 holds more than a note can (%3 MiB), so it is not shown as a note. It is left as it is.</source>
        <translation>%1 em %2 tem mais do que cabe em uma nota (%3 MiB), por isso não é exibido como nota. O arquivo fica como está.</translation>
    </message>
    <message>
        <source>Tackbloom: unsaved notes restored</source>
        <translation>Tackbloom: notas não salvas restauradas</translation>
    </message>
    <message>
        <source>Notes that could not be saved last time are back in %1: %2</source>
        <translation>As notas que não puderam ser salvas da última vez estão de volta em %1: %2</translation>
    </message>
    <message>
        <source> - 1 note not saved</source>
        <translation> - 1 nota não salva</translation>
    </message>
    <message numerus="yes">
        <source> - %n notes not saved</source>
        <translation>
            <numerusform> - %n nota não salva</numerusform>
            <numerusform> - %n notas não salvas</numerusform>
        </translation>
    </message>
    <message>
        <source>A note could not be written to %1 (%2). The note is marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>Não foi possível gravar uma nota em %1 (%2). A nota fica marcada e o salvamento será tentado novamente; nada se perde enquanto o programa estiver em execução.</translation>
    </message>
    <message numerus="yes">
        <source>%n notes could not be written to %1 (%2). The notes are marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>
            <numerusform>Não foi possível gravar %n nota em %1 (%2). A nota fica marcada e o salvamento será tentado novamente; nada se perde enquanto o programa estiver em execução.</numerusform>
            <numerusform>Não foi possível gravar %n notas em %1 (%2). As notas ficam marcadas e o salvamento será tentado novamente; nada se perde enquanto o programa estiver em execução.</numerusform>
        </translation>
    </message>
    <message>
        <source>Tackbloom: a note is not saved</source>
        <translation>Tackbloom: uma nota não está salva</translation>
    </message>
    <message>
        <source>Tackbloom: a note was not deleted</source>
        <translation>Tackbloom: uma nota não foi excluída</translation>
    </message>
    <message>
        <source>%1 in %2: %3. The note stays.</source>
        <translation>%1 em %2: %3. A nota permanece.</translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Note menu</source>
        <translation>Menu da nota</translation>
    </message>
    <message>
        <source>click for cool stuff</source>
        <translation>clique para ver coisas legais</translation>
    </message>
    <message>
        <source>Brought to you by larkspursoft.example</source>
        <translation>Oferecido por larkspursoft.example</translation>
    </message>
    <message>
        <source>drag to resize form</source>
        <translation>arraste para redimensionar</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Não salva: %1</translation>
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
        <translation>Tackbloom: notas que grudam</translation>
    </message>
    <message>
        <source>Larkspur Clipkeeper</source>
        <translation>Larkspur Clipkeeper</translation>
    </message>
    <message>
        <source>Timeslip: never be late</source>
        <translation>Timeslip: nunca se atrase</translation>
    </message>
    <message>
        <source>Larkspur Deskcalc</source>
        <translation>Larkspur Deskcalc</translation>
    </message>
    <message>
        <source>Pagepress: publish fast</source>
        <translation>Pagepress: publique rápido</translation>
    </message>
    <message>
        <source>Larkspur Iconsmith</source>
        <translation>Larkspur Iconsmith</translation>
    </message>
    <message>
        <source>Folderfox: find it fast</source>
        <translation>Folderfox: ache rápido</translation>
    </message>
    <message>
        <source>Larkspur Snapframe</source>
        <translation>Larkspur Snapframe</translation>
    </message>
    <message>
        <source>Wordwell: write better</source>
        <translation>Wordwell: escreva melhor</translation>
    </message>
    <message>
        <source>Get our free trial downloads</source>
        <translation>Versões de teste grátis</translation>
    </message>
    <message>
        <source>Visit Larkspur Softworks</source>
        <translation>Visite a Larkspur Softworks</translation>
    </message>
</context>
<context>
    <name>NoteColor</name>
    <message>
        <source>&amp;Yellow</source>
        <translation>&amp;Amarelo</translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation>&amp;Verde</translation>
    </message>
    <message>
        <source>&amp;Blue</source>
        <translation>A&amp;zul</translation>
    </message>
    <message>
        <source>&amp;Pink</source>
        <translation>&amp;Rosa</translation>
    </message>
    <message>
        <source>P&amp;urple</source>
        <translation>R&amp;oxo</translation>
    </message>
    <message>
        <source>G&amp;ray</source>
        <translation>&amp;Cinza</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>&amp;Escuro</translation>
    </message>
</context>
<context>
    <name>NoteMenu</name>
    <message>
        <source>&amp;Roll Up/Down</source>
        <translation>&amp;Enrolar/desenrolar</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>E&amp;xcluir</translation>
    </message>
    <message>
        <source>Font &amp;Size</source>
        <translation>&amp;Tamanho da fonte</translation>
    </message>
    <message>
        <source>Font &amp;Color</source>
        <translation>&amp;Cor da fonte</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Preto</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Vermelho</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Verde</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Azul</translation>
    </message>
    <message>
        <source>&amp;Note Color</source>
        <translation>Cor da &amp;nota</translation>
    </message>
    <message>
        <source>Keep on &amp;Top</source>
        <translation>Sempre &amp;visível</translation>
    </message>
    <message>
        <source>E&amp;xit this menu</source>
        <translation>&amp;Fechar este menu</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>&amp;Roll Up/Down Notes</source>
        <translation>&amp;Enrolar/desenrolar notas</translation>
    </message>
    <message>
        <source>&amp;Show/Hide Notes</source>
        <translation>&amp;Mostrar/ocultar notas</translation>
    </message>
    <message>
        <source>&amp;Add Note</source>
        <translation>&amp;Adicionar nota</translation>
    </message>
    <message>
        <source>&amp;Find Note...</source>
        <translation>&amp;Localizar nota...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Sair</translation>
    </message>
</context>
<context>
    <name>Welcome</name>
    <message>
        <source>Enjoy your Tackbloom from %1 (%2).</source>
        <translation>Aproveite o Tackbloom, da %1 (%2).</translation>
    </message>
    <message>
        <source>You will see a small icon in your system tray, which you can click on to add notes and control them as a group.</source>
        <translation>Você verá um pequeno ícone na área de notificação; clique nele para adicionar notas e controlá-las em grupo.</translation>
    </message>
    <message>
        <source>Individual notes can be controlled by the &apos;?&apos; menu.  Please visit our web site occasionally for updates ... thanks!</source>
        <translation>Cada nota pode ser controlada pelo menu &apos;?&apos;.  Visite nosso site de vez em quando para obter atualizações ... obrigado!</translation>
    </message>
</context>
</TS>
