"""Prints a text as a translation of the program gives it.

    translation.py TS_FILE CONTEXT SOURCE

Prints the translation of SOURCE in CONTEXT (its first plural form for a
text with a number); fails (status 1) when the file has none finished.
"""
import sys
import xml.etree.ElementTree as ET


def main():
    path, context, source = sys.argv[1:4]
    for ctx in ET.parse(path).getroot().iter("context"):
        if ctx.findtext("name") != context:
            continue
        for message in ctx.iter("message"):
            if message.findtext("source") != source:
                continue
            translation = message.find("translation")
            if translation is None or translation.get("type") == "unfinished":
                return 1
            forms = translation.findall("numerusform")
            sys.stdout.write(forms[0].text if forms else (translation.text or ""))
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
