"""Reads an iCalendar file with Python's icalendar library and prints, per event, one line of fields
separated by US (0x1f): UID, DTSTART, DTEND (ISO dates), SUMMARY, DESCRIPTION (newlines as \\n).
The first line gives the calendar's VERSION and PRODID; the exit code is 1 when the file does not parse."""
import sys

sys.dont_write_bytecode = True

import ical_file


def main():
    calendar = ical_file.parsed(sys.argv[1])
    print("\x1f".join([str(calendar.get("VERSION")), str(calendar.get("PRODID"))]))
    for event in calendar.walk("VEVENT"):
        fields = [
            str(event.get("UID")),
            event.decoded("DTSTART").isoformat(),
            event.decoded("DTEND").isoformat(),
            str(event.get("SUMMARY", "")),
            str(event.get("DESCRIPTION", "")),
            str(event.get("TRANSP", "")),
        ]
        print("\x1f".join(f.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r") for f in fields))
    return 0


sys.exit(main())
