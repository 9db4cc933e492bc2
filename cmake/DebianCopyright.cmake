# Writes the Debian package's copyright file (machine-readable format 1.0):
# packaging/copyright, whose last field is "License: Expat", and the
# licence's terms from LICENSE as that field's text, so the terms are kept
# in one place. Run at build time:
#   cmake -DHEADER=packaging/copyright -DLICENSE=LICENSE -DOUTPUT=FILE -P DebianCopyright.cmake
foreach(var HEADER LICENSE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "DebianCopyright.cmake needs -D${var}=...")
  endif()
endforeach()

file(READ "${HEADER}" header)
if(NOT header MATCHES "\nLicense: Expat\n$")
  message(FATAL_ERROR "${HEADER} must end with the line \"License: Expat\"")
endif()

# The terms: what follows the copyright line and the blank line after it.
file(READ "${LICENSE}" text)
string(FIND "${text}" "\nCopyright " at)
if(at LESS 0)
  message(FATAL_ERROR "${LICENSE} has no \"Copyright\" line")
endif()
string(SUBSTRING "${text}" ${at} -1 text)
string(REGEX REPLACE "^\nCopyright [^\n]*\n+" "" terms "${text}")
string(REGEX REPLACE "[ \t\n]+$" "" terms "${terms}")
string(REGEX REPLACE "[ \t]+\n" "\n" terms "${terms}")

# A field's continuation lines start with a space; an empty line is " .".
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE "${OUTPUT}" "${header} ${terms}\n")
