<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="en">
<context>
    <name>FindNote</name>
    <message>
        <source>hidden</source>
        <translation>非表示</translation>
    </message>
    <message>
        <source>rolled up</source>
        <translation>巻き上げ</translation>
    </message>
    <message>
        <source>out of reach</source>
        <translation>画面外</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>未保存</translation>
    </message>
    <message>
        <source>(empty note)</source>
        <translation>(空のメモ)</translation>
    </message>
    <message>
        <source>not text: opens read-only</source>
        <translation>テキストではありません: 読み取り専用で開きます</translation>
    </message>
    <message>
        <source>Find Note</source>
        <translation>メモの検索</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>検索するテキスト</translation>
    </message>
    <message>
        <source>Type to find a note</source>
        <translation>入力してメモを検索</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>Notes found</source>
        <translation>見つかったメモ</translation>
    </message>
    <message>
        <source>1 note</source>
        <translation>1 件のメモ</translation>
    </message>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n 件のメモ</numerusform>
        </translation>
    </message>
    <message>
        <source>No note holds this text</source>
        <translation>このテキストを含むメモはありません</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n notes</source>
        <translation>
            <numerusform>%n 件中 %1 件のメモ</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Tackbloom: a file too big for a note</source>
        <translation>Tackbloom: メモにするには大きすぎるファイル</translation>
    </message>
    <message>
        <source>%1 in %2 holds more than a note can (%3 MiB), so it is not shown as a note. It is left as it is.</source>
        <translation>%2 の %1 はメモに入る量 (%3 MiB) を超えているため、メモとして表示されません。ファイルはそのまま残されます。</translation>
    </message>
    <message>
        <source>Tackbloom: unsaved notes restored</source>
        <translation>Tackbloom: 保存されていなかったメモを復元しました</translation>
    </message>
    <message>
        <source>Notes that could not be saved last time are back in %1: %2</source>
        <translation>前回保存できなかったメモを %1 に戻しました: %2</translation>
    </message>
    <message>
        <source> - 1 note not saved</source>
        <translation> - 1 件のメモが未保存</translation>
    </message>
    <message numerus="yes">
        <source> - %n notes not saved</source>
        <translation>
            <numerusform> - %n 件のメモが未保存</numerusform>
        </translation>
    </message>
    <message>
        <source>A note could not be written to %1 (%2). The note is marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>メモを %1 に書き込めませんでした (%2)。メモには印が付き、保存は再試行されます。プログラムの実行中は何も失われません。</translation>
    </message>
    <message numerus="yes">
        <source>%n notes could not be written to %1 (%2). The notes are marked and saving is tried again; nothing is lost while the program runs.</source>
        <translation>
            <numerusform>%n 件のメモを %1 に書き込めませんでした (%2)。メモには印が付き、保存は再試行されます。プログラムの実行中は何も失われません。</numerusform>
        </translation>
    </message>
    <message>
        <source>Tackbloom: a note is not saved</source>
        <translation>Tackbloom: メモが保存されていません</translation>
    </message>
    <message>
        <source>Tackbloom: a note was not deleted</source>
        <translation>Tackbloom: メモは削除されませんでした</translation>
    </message>
    <message>
        <source>%1 in %2: %3. The note stays.</source>
        <translation>%2 の %1: %3。メモはそのまま残ります。</translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Note menu</source>
        <translation>メモのメニュー</translation>
    </message>
    <message>
        <source>click for cool stuff</source>
        <translation>クリックでお楽しみ</translation>
    </message>
    <message>
        <source>Brought to you by larkspursoft.example</source>
        <translation>提供: larkspursoft.example</translation>
    </message>
    <message>
        <source>drag to resize form</source>
        <translation>ドラッグでサイズ変更</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>未保存: %1</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>メモ</translation>
    </message>
    <message>
        <source>Note: %1</source>
        <translation>メモ: %1</translation>
    </message>
    <message>
        <source>Tackbloom: notes that stick</source>
        <translation>Tackbloom: ぴたっと貼れるメモ</translation>
    </message>
    <message>
        <source>Larkspur Clipkeeper</source>
        <translation>Larkspur Clipkeeper</translation>
    </message>
    <message>
        <source>Timeslip: never be late</source>
        <translation>Timeslip: もう遅れない</translation>
    </message>
    <message>
        <source>Larkspur Deskcalc</source>
        <translation>Larkspur Deskcalc</translation>
    </message>
    <message>
        <source>Pagepress: publish fast</source>
        <translation>Pagepress: すばやく出版</translation>
    </message>
    <message>
        <source>Larkspur Iconsmith</source>
        <translation>Larkspur Iconsmith</translation>
    </message>
    <message>
        <source>Folderfox: find it fast</source>
        <translation>Folderfox: すぐ見つかる</translation>
    </message>
    <message>
        <source>Larkspur Snapframe</source>
        <translation>Larkspur Snapframe</translation>
    </message>
    <message>
        <source>Wordwell: write better</source>
        <translation>Wordwell: もっと上手に書ける</translation>
    </message>
    <message>
        <source>Get our free trial downloads</source>
        <translation>無料体験版をダウンロード</translation>
    </message>
    <message>
        <source>Visit Larkspur Softworks</source>
        <translation>Larkspur Softworks のサイトへ</translation>
    </message>
</context>
<context>
    <name>NoteColor</name>
    <message>
        <source>&amp;Yellow</source>
        <translation>黄色(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;Green</source>
        <translation>緑(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Blue</source>
        <translation>青(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Pink</source>
        <translation>ピンク(&amp;P)</translation>
    </message>
    <message>
        <source>P&amp;urple</source>
        <translation>紫(&amp;U)</translation>
    </message>
    <message>
        <source>G&amp;ray</source>
        <translation>グレー(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation>ダーク(&amp;D)</translation>
    </message>
</context>
<context>
    <name>NoteMenu</name>
    <message>
        <source>&amp;Roll Up/Down</source>
        <translation>巻き上げ/展開(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>削除(&amp;D)</translation>
    </message>
    <message>
        <source>Font &amp;Size</source>
        <translation>フォント サイズ(&amp;S)</translation>
    </message>
    <message>
        <source>Font &amp;Color</source>
        <translation>フォントの色(&amp;C)</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黒</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>赤</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>緑</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>青</translation>
    </message>
    <message>
        <source>&amp;Note Color</source>
        <translation>メモの色(&amp;N)</translation>
    </message>
    <message>
        <source>Keep on &amp;Top</source>
        <translation>常に手前に表示(&amp;T)</translation>
    </message>
    <message>
        <source>E&amp;xit this menu</source>
        <translation>このメニューを閉じる(&amp;X)</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>&amp;Roll Up/Down Notes</source>
        <translation>メモの巻き上げ/展開(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Show/Hide Notes</source>
        <translation>メモの表示/非表示(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Add Note</source>
        <translation>メモを追加(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Find Note...</source>
        <translation>メモを検索(&amp;F)...</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>終了(&amp;X)</translation>
    </message>
</context>
<context>
    <name>Welcome</name>
    <message>
        <source>Enjoy your Tackbloom from %1 (%2).</source>
        <translation>%1 (%2) の Tackbloom をお楽しみください。</translation>
    </message>
    <message>
        <source>You will see a small icon in your system tray, which you can click on to add notes and control them as a group.</source>
        <translation>通知領域に小さなアイコンが表示されます。クリックすると、メモを追加したり、メモをまとめて操作したりできます。</translation>
    </message>
    <message>
        <source>Individual notes can be controlled by the &apos;?&apos; menu.  Please visit our web site occasionally for updates ... thanks!</source>
        <translation>個々のメモは「?」メニューで操作できます。  更新がないか、ときどき当社の Web サイトをご覧ください ... ありがとうございます!</translation>
    </message>
</context>
</TS>
