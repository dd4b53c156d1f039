"""Reads an iCalendar file with Python's icalendar library and prints what a calendar program takes from
it beyond the dates: first the calendar's X-WR-CALNAME and the TZIDs of its VTIMEZONEs (joined by ","),
then per event one line: UID, DTSTART and DTEND as ISO moments with their offsets (days for all-day
events), the TZID DTSTART names, SUMMARY, LOCATION, DESCRIPTION (newlines as \\n); fields separated by US
(0x1f). The exit code is 1 when the file does not parse."""
import sys

sys.dont_write_bytecode = True

import ical_file


def main():
    calendar = ical_file.parsed(sys.argv[1])
    zones = ",".join(str(zone.get("TZID")) for zone in calendar.walk("VTIMEZONE"))
    print("\x1f".join([str(calendar.get("X-WR-CALNAME", "")), zones]))
    for event in calendar.walk("VEVENT"):
        fields = [
            str(event.get("UID")),
            event.decoded("DTSTART").isoformat(),
            event.decoded("DTEND").isoformat(),
            str(event["DTSTART"].params.get("TZID", "")),
            str(event.get("SUMMARY", "")),
            str(event.get("LOCATION", "")),
            str(event.get("DESCRIPTION", "")),
        ]
        print("\x1f".join(f.replace("\n", "\\n") for f in fields))
    return 0


sys.exit(main())
