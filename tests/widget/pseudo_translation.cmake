# Writes OUT: the translation IN (the English one, every message untranslated)
# with each message translated as its own text between ⟦ and ⟧.
file(READ ${IN} ts)
string(REGEX REPLACE
  "<source>([^<]*)</source>([ \r\n]*)<translation type=\"unfinished\"></translation>"
  "<source>\\1</source>\\2<translation>⟦\\1⟧</translation>" ts "${ts}")
string(REGEX REPLACE
  "<source>([^<]*)</source>([ \r\n]*)<translation type=\"unfinished\">([ \r\n]*)<numerusform></numerusform>([ \r\n]*)<numerusform></numerusform>"
  "<source>\\1</source>\\2<translation>\\3<numerusform>⟦\\1⟧</numerusform>\\4<numerusform>⟦\\1⟧</numerusform>"
  ts "${ts}")
if(ts MATCHES "type=\"unfinished\"")
  message(FATAL_ERROR "${IN}: a message of a shape this script does not mark")
endif()
file(WRITE ${OUT} "${ts}")
