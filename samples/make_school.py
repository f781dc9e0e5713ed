#!/usr/bin/env python3
"""Writes the sample school of samples/school/: an invented middle school in
the universal import format (school number 0042), as `make run` imports it
from a copy. Deterministic: the same files at every run.

    python3 samples/make_school.py [output folder]   (default: samples/school)

Layout of the output:
  main.QDE              pragmas, a custom field, lookup table, both calendars
                        (included), rooms, lunch codes, staff (with lines of
                        another school), students, contacts, courses,
                        sections, student schedules, grades (included through
                        %SCHOOLKEY%), conduct, medical, notes, fees
  calendar_weekly.inc   calendar REG: rotation days by CalWeeklyDayRotation
  calendar_days.inc     calendar ALT: rotation days by CalDateDayRef
  grades_0042.inc       grading scores, bins and grades
  attendance.QDI        attendance codes, reasons and about 20,000 facts
  Updates/upd1.QDU      an update file (pragma update)
  <photo id>.JPG        a small picture for every staff member and every
                        student whose StdNum is divisible by 4, named by the
                        person's photo ID (PNG bytes: the connector reads the
                        format from the first bytes, not from the name)
Included files do not end in .QDE or .QDI, so they are read only where they
are included. Lines end in CR LF; values are comma separated.
"""
import datetime
import os
import random
import struct
import sys
import zlib

SCHOOL = "0042"
OTHER_SCHOOL = "0099"
rnd = random.Random(20250825)

FIRST = ("Avery Blake Carmen Dario Elena Farrah Gideon Hana Ilse Joaquin Keira Lionel Mirela Nadim Odile "
         "Pavel Quilla Rosalind Soren Tamsin Ulric Vesna Wendell Xiomara Yusuf Zelda Anouk Bastian Cosima "
         "Dmitri Esme Florian Greer Hollis Ines Jovan Kalani Linnea Matteo Noor Orrin Petra Quentin Rhea "
         "Silas Thea Umberto Valka Wren Yara").split()
LAST = ("Abernathy Brightwater Castellan Dunmore Ellingsen Fairweather Galloway Hartigan Isenberg Jessup "
        "Kowalczyk Lindqvist Marchetti Northcott Okonkwo Pemberton Quinlivan Rasmussen Stavros Thorne "
        "Underhill Valdivia Whitcombe Yarrow Zeller Ashdown Brannigan Corriveau Delacroix Eastwood "
        "Fenwick Grisham Holloway Iverson Jankowski").split()
STREETS = "Alder Birch Cedar Dogwood Elm Fir Hawthorn Juniper Larch Maple Oak Poplar Rowan Spruce Willow".split()
SPORTS = ["Soccer", "Track", "Chess", "Robotics", "Swim", "Basketball", "Band", ""]

START = datetime.date(2025, 8, 25)
END = datetime.date(2026, 6, 5)
HOLIDAYS = {datetime.date(2025, 9, 1): "Labor Day", datetime.date(2025, 11, 11): "Veterans Day",
            datetime.date(2025, 11, 27): "Thanksgiving", datetime.date(2025, 11, 28): "Thanksgiving Break",
            datetime.date(2026, 1, 19): "Winter Holiday", datetime.date(2026, 2, 16): "Presidents Day"}
for d in range(22, 32):
    HOLIDAYS[datetime.date(2025, 12, d)] = "Winter Break"
for d in range(1, 3):
    HOLIDAYS[datetime.date(2026, 1, d)] = "Winter Break"
for d in range(30, 32):
    HOLIDAYS[datetime.date(2026, 3, d)] = "Spring Break"
for d in range(1, 4):
    HOLIDAYS[datetime.date(2026, 4, d)] = "Spring Break"
EARLY = {datetime.date(2025, 10, 17), datetime.date(2026, 1, 23), datetime.date(2026, 3, 20)}


def ymd(d):
    return d.strftime("%Y%m%d")


def weekdays():
    d = START
    while d <= END:
        if d.weekday() < 5:
            yield d
        d += datetime.timedelta(days=1)


SCHOOL_DAYS = [d for d in weekdays() if d not in HOLIDAYS]


class Out:
    """One file: lines joined by CR LF, tables ended by '*'."""

    def __init__(self):
        self.lines = []

    def line(self, *parts):
        self.lines.append(",".join(str(p) for p in parts))

    def table(self, header, rows):
        self.line(*header)
        for row in rows:
            self.line(*row)
        self.line("*")

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(("\r\n".join(self.lines) + "\r\n").encode("ascii"))


def student_photo_id(number):
    """The photo ID of a student with this StdNum, "" when it has no photo."""
    return "S%s" % number if int(number) % 4 == 0 else ""


def staff_photo_id(key):
    return "P%s" % key


def photo_png(photo_id, width=24, height=32):
    """A small PNG picture drawn from the photo ID alone (never from rnd, so
    every other value of the school stays as it was)."""
    seed = zlib.crc32(photo_id.encode("ascii"))
    face = ((seed >> 16) & 0xFF, (seed >> 8) & 0xFF, seed & 0xFF)
    rows = b""
    for y in range(height):
        row = b"\x00"
        for x in range(width):
            inside = (x - width // 2) ** 2 * 4 + (y - height // 2) ** 2 * 3 < width * height
            row += bytes(face) if inside else b"\xf0\xf0\xf0"
        rows += row

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def photo_ids():
    return [staff_photo_id(s[0]) for s in STAFF] + [i for i in (student_photo_id(st[0][2:]) for st in STUDENTS) if i]


def person_name():
    return rnd.choice(FIRST), rnd.choice(LAST)


def phone():
    return "555-%03d-%04d" % (rnd.randrange(100, 1000), rnd.randrange(10000))


# ---------------------------------------------------------------------------
# Calendars

def calendar_weekly():
    f = Out()
    f.line("// Calendar REG: A and B days alternate through the week (ABABA).")
    f.table(["CalKey", "CalName", "CalWeeklyDayRotation"], [["REG", "Regular Calendar", "ABABA"]])
    f.table(["DayKey", "DayCode", "DayName", "DayCalRef", "DayOrder"],
            [["A", "A", "A Day", "REG", 1], ["B", "B", "B Day", "REG", 2]])
    terms = [["YR", "YR", "School Year", ymd(START), ymd(END), "", "REG", 1],
             ["S1", "S1", "Semester 1", ymd(START), "20260116", "YR", "REG", 2],
             ["S2", "S2", "Semester 2", "20260120", ymd(END), "YR", "REG", 3],
             ["Q1", "Q1", "Quarter 1", ymd(START), "20251024", "S1", "REG", 4],
             ["Q2", "Q2", "Quarter 2", "20251027", "20260116", "S1", "REG", 5],
             ["Q3", "Q3", "Quarter 3", "20260120", "20260327", "S2", "REG", 6],
             ["Q4", "Q4", "Quarter 4", "20260330", ymd(END), "S2", "REG", 7]]
    f.table(["TermKey", "TermCode", "TermName", "TermStartDate", "TermEndDate", "TermParentTermRef",
             "TermCalRef", "TermOrder"], terms)
    periods = []
    for p in range(1, 8):
        start = 8 * 60 + (p - 1) * 55
        periods.append([str(p), str(p), "Period %d" % p, "%02d:%02d" % divmod(start, 60),
                        "%02d:%02d" % divmod(start + 50, 60), "Y", "REG", p])
    f.table(["PerKey", "PerCode", "PerName", "PerStartTime", "PerEndTime", "PerHasAtt", "PerCalRef",
             "PerOrder"], periods)
    bells = []
    for p in range(1, 8):
        start = 8 * 60 + (p - 1) * 55
        bells.append(["REGULAR", "Regular Day", p, "%02d:%02d" % divmod(start, 60),
                      "%02d:%02d" % divmod(start + 50, 60)])
    for p in range(1, 8):
        start = 8 * 60 + (p - 1) * 35
        bells.append(["EARLY", "Early Release", p, "%02d:%02d" % divmod(start, 60),
                      "%02d:%02d" % divmod(start + 30, 60)])
    f.table(["BellKey", "BellName", "BellTimeOrder", "BellTimeStart", "BellTimeEnd"], bells)
    f.table(["TimeFrameKey", "TimeFrameCode", "TimeFrameName", "TimeFrameStart", "TimeFrameEnd",
             "TimeFrameCalRef", "TimeFrameOrder"],
            [["AM", "AM", "Morning", "08:00", "11:40", "REG", 1], ["PM", "PM", "Afternoon", "11:40", "15:00", "REG", 2]])
    dates = []
    for d in weekdays():
        if d in HOLIDAYS:
            dates.append(["REG", ymd(d), 0, HOLIDAYS[d], "REGULAR"])
        elif d in EARLY:
            dates.append(["REG", ymd(d), "0.5", "Early Release", "EARLY"])
        else:
            dates.append(["REG", ymd(d), 1, "", "REGULAR"])
    f.table(["CalKey", "CalDate", "CalDateAttValue", "CalDateDesc", "CalDateBellRef"], dates)
    return f


ALT_DAYS = ["D1", "D2", "D3", "D4"]


def alt_day_of(index):
    return ALT_DAYS[index % 4]


def calendar_days():
    f = Out()
    f.line("// Calendar ALT: a four-day block rotation; every date names its rotation day.")
    f.table(["CalKey", "CalName"], [["ALT", "Alternative Program"]])
    f.table(["DayKey", "DayCode", "DayName", "DayCalRef", "DayOrder"],
            [[k, k, "Day %s" % k[1], "ALT", i + 1] for i, k in enumerate(ALT_DAYS)])
    f.table(["TermKey", "TermCode", "TermName", "TermStartDate", "TermEndDate", "TermParentTermRef",
             "TermCalRef", "TermOrder"],
            [["AY", "AY", "Program Year", ymd(START), ymd(END), "", "ALT", 1],
             ["T1", "T1", "Trimester 1", ymd(START), "20251121", "AY", "ALT", 2],
             ["T2", "T2", "Trimester 2", "20251201", "20260306", "AY", "ALT", 3],
             ["T3", "T3", "Trimester 3", "20260309", ymd(END), "AY", "ALT", 4]])
    f.table(["PerKey", "PerCode", "PerName", "PerStartTime", "PerEndTime", "PerHasAtt", "PerCalRef",
             "PerOrder"],
            [["BLK%d" % b, "B%d" % b, "Block %d" % b, "%02d:00" % (8 + 2 * (b - 1)), "%02d:40" % (9 + 2 * (b - 1)),
              "Y", "ALT", b] for b in range(1, 4)])
    f.table(["BellKey", "BellName", "BellTimeOrder", "BellTimeStart", "BellTimeEnd"],
            [["BLOCK", "Block Day", b, "%02d:00" % (8 + 2 * (b - 1)), "%02d:40" % (9 + 2 * (b - 1))]
             for b in range(1, 4)])
    dates = []
    for i, d in enumerate(SCHOOL_DAYS):
        dates.append(["ALT", ymd(d), 1, alt_day_of(i), "BLOCK"])
    f.table(["CalKey", "CalDate", "CalDateAttValue", "CalDateDayRef", "CalDateBellRef"], dates)
    return f


# ---------------------------------------------------------------------------
# People and classes

ROOMS = ["%d" % r for r in list(range(101, 113)) + list(range(201, 213))] + ["GYM", "LIB", "ART", "MUS", "LAB1", "LAB2"]

STAFF = []      # (key, first, last, position, department, room, calendar)
STUDENTS = []   # (key, first, last, grade, calendar, counselor, homeroom staff)
COURSES = []    # (key, name, subject, grades)
SECTIONS = []   # (key, course, staff, room, term, period, days, calendar)


def make_staff():
    departments = ["English", "Mathematics", "Science", "Social Studies", "World Languages", "Arts", "Physical Education"]
    for i in range(22):
        first, last = person_name()
        dept = departments[i % len(departments)]
        cal = "ALT" if i >= 20 else "REG"
        STAFF.append(("T%03d" % (i + 1), first, last, "Teacher", dept, ROOMS[i], cal))
    for i, (pos, dept) in enumerate([("Principal", "Administration"), ("Counselor", "Student Services"),
                                     ("Secretary", "Administration")]):
        first, last = person_name()
        STAFF.append(("A%03d" % (i + 1), first, last, pos, dept, "OFFICE", "REG"))


def make_courses():
    subjects = [("ENG", "English", "English"), ("MTH", "Mathematics", "Mathematics"), ("SCI", "Science", "Science"),
                ("SOC", "World History", "Social Studies"), ("SPA", "Spanish", "World Languages"),
                ("ART", "Studio Art", "Arts"), ("PE", "Physical Education", "Physical Education")]
    for code, name, subject in subjects:
        for grade in (6, 7, 8):
            COURSES.append(("%s%d" % (code, grade), "%s %d" % (name, grade), subject, grade))
    for code, name, subject in [("BND", "Concert Band", "Arts"), ("CMP", "Computer Science", "Science"),
                                ("HLT", "Health", "Physical Education"), ("YRB", "Yearbook", "English"),
                                ("ROB", "Robotics", "Science"), ("STU", "Study Skills", "English"),
                                ("ALTCORE", "Core Studies", "English"), ("ALTMTH", "Applied Mathematics", "Mathematics"),
                                ("ALTPRJ", "Project Lab", "Science")]:
        COURSES.append((code, name, subject, 0))


def make_sections():
    teachers = [s for s in STAFF if s[3] == "Teacher" and s[6] == "REG"]
    dept_courses = {}
    for c in COURSES:
        if not c[0].startswith("ALT"):
            dept_courses.setdefault(c[2], []).append(c)
    n = 0
    for t_index, t in enumerate(teachers):
        courses = dept_courses.get(t[4]) or dept_courses["English"]
        # Four sections per teacher, each in its own period.
        periods = rnd.sample(range(1, 8), 4)
        for j, p in enumerate(sorted(periods)):
            course = courses[(t_index + j) % len(courses)]
            n += 1
            term = "YR" if course[3] else rnd.choice(["S1", "S2"])
            days = "AB" if course[3] else rnd.choice(["A", "B"])
            SECTIONS.append(("%s-%02d" % (course[0], n), course, t, t[5], term, str(p), days, "REG"))
    alt_teachers = [s for s in STAFF if s[6] == "ALT"]
    alt_courses = [c for c in COURSES if c[0].startswith("ALT")]
    for k in range(8):
        course = alt_courses[k % 3]
        t = alt_teachers[k % 2]
        block = "BLK%d" % (1 + k % 3)
        term = ["T1", "T2", "T3"][k % 3] if k >= 6 else "AY"
        SECTIONS.append(("%s-%02d" % (course[0], k + 1), course, t, t[5], term, block, "", "ALT"))


def make_students():
    counselor = [s for s in STAFF if s[3] == "Counselor"][0]
    reg_teachers = [s for s in STAFF if s[3] == "Teacher" and s[6] == "REG"]
    for i in range(300):
        first, last = person_name()
        grade = 6 + i % 3
        cal = "ALT" if i % 15 == 14 else "REG"
        homeroom = reg_teachers[i % len(reg_teachers)] if cal == "REG" else [s for s in STAFF if s[6] == "ALT"][i % 2]
        STUDENTS.append(("%06d" % (100001 + i), first, last, grade, cal, counselor, homeroom))


def schedules():
    """Each student's sections: REG students one section per period 1-6."""
    by_period = {}
    for s in SECTIONS:
        if s[7] == "REG":
            by_period.setdefault(s[5], []).append(s)
    alt = [s for s in SECTIONS if s[7] == "ALT"]
    result = {}
    for st in STUDENTS:
        chosen = []
        if st[4] == "REG":
            for p in "123456":
                options = [s for s in by_period.get(p, []) if s[1][3] in (0, st[3])] or by_period.get(p, [])
                if options:
                    chosen.append(rnd.choice(options))
        else:
            chosen = [alt[0], alt[1], alt[2], alt[6 + int(st[0]) % 2]]
        result[st[0]] = chosen
    return result


def main_file(sched):
    f = Out()
    f.line("// Riverbend Middle School: invented sample data for the universal import format.")
    f.line('#pragma exportsource "Sample SIS"')
    f.line("#pragma exportdate 20250905")
    f.line('#pragma schoolname "Riverbend Middle School"')
    f.line("#pragma creator SampleSIS 2.4.1")
    f.line('#pragma timeformat "HH:NN"')
    f.line("#pragma maxexpectedperiods 12")
    f.line('#custombasicfield Sport "Team Sport"')
    f.line("")
    f.table(["LutKey", "LutCode", "LutDesc"],
            [["REL", "M", "Mother"], ["REL", "F", "Father"], ["REL", "G", "Guardian"], ["REL", "GP", "Grandparent"],
             ["REL", "O", "Other Relative"]])
    f.line("#include calendar_weekly.inc")
    f.line("#include calendar_days.inc")
    f.table(["RoomKey", "RoomName", "RoomDesc"],
            [[r, "Room %s" % r if r[0].isdigit() else r.title(), "Building %s" % ("North" if r.startswith("1") else "South")]
             for r in ROOMS] + [["OFFICE", "Main Office", "Building North"]])
    f.table(["LunchKey", "LunchCode", "LunchName"],
            [["F", "FREE", "Free Lunch"], ["R", "RED", "Reduced Price"], ["P", "PAID", "Paid Lunch"]])

    staff_rows = []
    for s in STAFF:
        staff_rows.append([SCHOOL, s[0], s[1], s[2], rnd.choice("MF"), s[3], s[4], s[5], s[6], "Email",
                           "%s.%s@riverbend.example" % (s[1].lower(), s[2].lower()), "EMAIL",
                           staff_photo_id(s[0])])
    for i in range(2):
        first, last = person_name()
        staff_rows.insert(5 + 9 * i, [OTHER_SCHOOL, "X%03d" % (i + 1), first, last, "F", "Teacher", "English",
                                      "101", "REG", "Email", "%s@lakeside.example" % first.lower(), "EMAIL", ""])
    f.line("// Staff of both schools of the extract: only SchlKey 0042 is this school.")
    f.table(["SchlKey", "TchKey", "TchFirstName", "TchLastName", "TchSex", "TchPosition", "TchDepartment",
             "TchHRRoomNum", "StaffCalRef", "TchComKind", "TchComValue", "TchComValType", "TchPhotoID"], staff_rows)

    stud_rows = []
    for st in STUDENTS:
        birth = datetime.date(2025 - 11 - (st[3] - 6), 1, 1) + datetime.timedelta(days=rnd.randrange(365))
        stud_rows.append([st[0], st[0][2:], st[1], st[2], rnd.choice(FIRST), rnd.choice("MF"), ymd(birth),
                          "%02d" % st[3], st[6][5], st[6][0], st[5][0],
                          "%d %s Street" % (rnd.randrange(10, 2000), rnd.choice(STREETS)), "Riverbend", "OR",
                          "97%03d" % rnd.randrange(1000), "20250825", st[4], rnd.choice("FRPPP"),
                          "L%03d" % rnd.randrange(1000), "%02d-%02d-%02d" % (rnd.randrange(40), rnd.randrange(40), rnd.randrange(40)),
                          "Route %d" % rnd.randrange(1, 9), rnd.choice(SPORTS), "Home Phone", phone(), "PHONE",
                          student_photo_id(st[0][2:])])
    f.table(["StdKey", "StdNum", "StdFirstName", "StdLastName", "StdMiddleName", "StdSex", "StdBirthdate",
             "StdGradeLevel", "StdHRRoomNum", "StdHRTchRef", "StdCounselorRef", "StdAddress1", "StdCity",
             "StdState", "StdZip", "StdEnterDate", "StdCalRef", "StdLunchRef", "StdLockerNum", "StdLockerCombo",
             "StdBusIn", "StdSport", "StdComKind", "StdComValue", "StdComValType", "StdPhotoID"], stud_rows)

    con_rows = []
    for st in STUDENTS:
        for k in range(1 + (int(st[0]) % 2)):
            first = rnd.choice(FIRST)
            rel = ["M", "F", "G", "GP", "O"][(k * 2 + int(st[0])) % 5]
            con_rows.append([st[0], "%s-%d" % (st[0], k + 1), first, st[2], rel, "Y" if k == 0 else "N",
                             "Y" if k == 0 else "N", "Y", k + 1, "Cell Phone", phone(), "PHONE"])
    f.table(["ConStdRef", "ConKey", "ConFirstName", "ConLastName", "ConRelationship@REL", "ConLivesWith",
             "ConHasCustody", "ConIsEmergency", "ConCallOrder", "ConComKind", "ConComValue", "ConComValType"],
            con_rows)

    f.table(["CrsKey", "CrsCode", "CrsName", "CrsSubject"], [[c[0], c[0], c[1], c[2]] for c in COURSES])
    sec_rows = []
    for s in SECTIONS:
        sec_rows.append([s[0], "%s %s" % (s[1][1], s[0][-2:]), s[1][0], s[2][0], s[3], s[4], s[5], s[6], s[7]])
    f.table(["SecKey", "SecName", "SecCrsRef", "SecTchRef", "SecRoomRef", "SecTermRef", "SecPerRef",
             "SecDayGroup", "SecCalRef"], sec_rows)
    sched_rows = []
    for st in STUDENTS:
        for s in sched[st[0]]:
            sched_rows.append([st[0], s[0]])
    f.table(["StdKey", "StdSecRef"], sched_rows)
    f.line("#include grades_%SCHOOLKEY%.inc")

    # Conduct
    f.table(["CndInTypeKey", "CndInTypeCode", "CndInTypeName", "CndInTypePositive", "CndInTypeFightRelated"],
            [["FIGHT", "FGT", "Fighting", "N", "Y"], ["DISR", "DIS", "Classroom Disruption", "N", "N"],
             ["DRESS", "DRS", "Dress Code", "N", "N"], ["HONOR", "HON", "Honor Roll Citizenship", "Y", "N"]])
    f.table(["CndOutTypeKey", "CndOutTypeCode", "CndOutTypeName", "CndOutTypePositive", "CndOutTypeSeverity",
             "CndOutTypeDemerits", "CndOutTypeMerits"],
            [["DET", "DET", "Detention", "N", "MINOR", 1, 0], ["SUSP", "SUS", "Suspension", "N", "MAJOR", 3, 0],
             ["CALL", "CAL", "Parent Call", "N", "MINOR", 0, 0], ["CERT", "CRT", "Certificate", "Y", "COMMEND", 0, 2]])
    f.table(["CndOutReasonKey", "CndOutReasonCode", "CndOutReasonName"],
            [["POL", "POL", "School Policy"], ["REP", "REP", "Repeated Behavior"]])
    f.table(["CndOutStatusKey", "CndOutStatusCode", "CndOutStatusName"],
            [["OPEN", "OP", "Open"], ["DONE", "DN", "Served"]])
    incidents = []
    outcomes = []
    for i in range(60):
        st = rnd.choice(STUDENTS)
        d = rnd.choice(SCHOOL_DAYS[:120])
        kind = rnd.choice(["FIGHT", "DISR", "DISR", "DRESS", "HONOR"])
        referrer = rnd.choice(STAFF[:22])
        key = "IN%04d" % (i + 1)
        incidents.append([key, ymd(d), "%02d:%02d" % (8 + rnd.randrange(7), rnd.randrange(60)), kind, referrer[5],
                          referrer[0], st[0], "Reported by %s %s" % (referrer[1], referrer[2])])
        out_type = "CERT" if kind == "HONOR" else rnd.choice(["DET", "DET", "CALL", "SUSP"])
        outcomes.append(["OUT%04d" % (i + 1), key, out_type, st[0], ymd(d),
                         ymd(d + datetime.timedelta(days=1 if out_type != "SUSP" else 3)),
                         rnd.choice(["OPEN", "DONE"]), "POL" if out_type != "CERT" else ""])
    f.table(["CndInKey", "CndInDate", "CndInTime", "CndInTypeRef", "CndInRoomRef", "CndInReferrerStaffRef",
             "CndInPerpStdRef", "CndInNote"], incidents)
    f.table(["CndOutKey", "CndOutInRef", "CndOutTypeRef", "CndOutTargetStdRef", "CndOutStartDate",
             "CndOutEndDate", "CndOutStatusRef", "CndOutReasonRef"], outcomes)

    # Medical
    f.table(["MedConditTypeKey", "MedConditTypeName", "MedConditTypeSeverity"],
            [["ASTH", "Asthma", "ALERT"], ["PEAN", "Peanut Allergy", "LIFE"], ["DIAB", "Diabetes", "ALERT"],
             ["GLAS", "Wears Glasses", "NORMAL"]])
    f.table(["MedConditStdRef", "MedConditTypeRef", "MedConditNote"],
            [[st[0], rnd.choice(["ASTH", "PEAN", "DIAB", "GLAS"]), "On file with the nurse"]
             for st in rnd.sample(STUDENTS, 40)])
    f.table(["MedHistTypeKey", "MedHistTypeName", "MedHistTypeCategory"],
            [["VIS", "Vision Screening", "EXAM"], ["HEAR", "Hearing Screening", "EXAM"],
             ["NURSE", "Nurse Visit", "TREAT"]])
    f.table(["MedHistStdRef", "MedHistKey", "MedHistDate", "MedHistTypeRef", "MedHistNote"],
            [[st[0], "MH%04d" % (i + 1), ymd(rnd.choice(SCHOOL_DAYS[:100])), rnd.choice(["VIS", "HEAR", "NURSE"]),
              rnd.choice(["Passed", "Referred for follow-up", "Rested and returned to class"])]
             for i, st in enumerate(rnd.sample(STUDENTS, 30))])

    # Notes
    note_rows = []
    for i, st in enumerate(rnd.sample(STUDENTS, 50)):
        author = rnd.choice(STAFF[:22])
        note_rows.append([st[0], "N%04d" % (i + 1), ymd(rnd.choice(SCHOOL_DAYS[:120])),
                          rnd.choice(["Progress", "Parent Meeting", "Reminder"]),
                          '"Met with family, plan agreed"' if i % 5 == 0 else "Follow up next week",
                          "ALERT" if i % 7 == 0 else "NORMAL", author[0]])
    f.table(["NoteStdRef", "NoteKey", "NoteDate", "NoteTitle", "NoteContent", "NoteSeverity", "NoteAuthorStaffRef"],
            note_rows)

    # Fees
    f.table(["FeeAccountKey", "FeeAccountCode", "FeeAccountName"],
            [["LUNCH", "LUN", "Lunch Account"], ["BOOKS", "BKS", "Book Fees"], ["TRIP", "TRP", "Field Trips"],
             ["ATHL", "ATH", "Athletics"]])
    fee_rows = []
    for i in range(500):
        st = STUDENTS[(i * 37) % len(STUDENTS)]
        account = ["LUNCH", "BOOKS", "TRIP", "ATHL"][i % 4]
        d = rnd.choice(SCHOOL_DAYS[:150])
        if i % 3 == 2:
            fee_rows.append([st[0], account, "F%05d" % (i + 1), "Payment", "", "%d.00" % rnd.randrange(5, 60), ymd(d), "Check"])
        else:
            fee_rows.append([st[0], account, "F%05d" % (i + 1), account.title() + " Charge",
                             "%d.%02d" % (rnd.randrange(5, 80), rnd.choice([0, 25, 50, 75])), "", ymd(d), ""])
    f.table(["FeeStdRef", "FeeAccountRef", "FeeKey", "FeeName", "FeeDebit", "FeeCredit", "FeeDate", "FeeMethod"],
            fee_rows)
    return f


def grades_file(sched):
    f = Out()
    f.line("// Grades of school %s, included by main.QDE as grades_%%SCHOOLKEY%%.inc." % SCHOOL)
    letters = ["A+", "A", "A-", "B+", "B", "B-", "C+", "C", "C-", "D", "F"]
    f.table(["GrdScoreKey", "GrdScoreCode", "GrdScoreName"],
            [[g, g, {"A": "Excellent", "B": "Good", "C": "Satisfactory", "D": "Poor", "F": "Failing"}[g[0]]]
             for g in letters])
    f.table(["BinKey", "BinCode", "BinName", "BinStartDate", "BinEndDate", "BinCalRef", "BinOrder"],
            [["Q1", "Q1", "Quarter 1", ymd(START), "20251024", "REG", 1],
             ["Q2", "Q2", "Quarter 2", "20251027", "20260116", "REG", 2],
             ["T1", "T1", "Trimester 1", ymd(START), "20251121", "ALT", 1]])
    rows = []
    for st in STUDENTS:
        bins = ["Q1", "Q2"] if st[4] == "REG" else ["T1"]
        for s in sched[st[0]]:
            for b in bins:
                pct = rnd.randrange(55, 101)
                letter = letters[min(len(letters) - 1, max(0, (100 - pct) // 4))]
                rows.append([st[0], s[0], b, rnd.randrange(3), rnd.randrange(2), rnd.randrange(3), "Grade", letter,
                             "Percent", pct])
    f.table(["GrdStdRef", "GrdSecRef", "GrdBinRef", "GrdExcAbs", "GrdUnexcAbs", "GrdTardies", "GrdKind",
             "GrdValue", "GrdKind", "GrdValue"], rows)
    return f


def attendance_file(count=20000):
    f = Out()
    f.line("// Attendance of the year so far: one line per student, date and period.")
    f.table(["AttCodeKey", "AttCodeCode", "AttCodeName", "AttCodeExcAbs", "AttCodeUnexcAbs", "AttCodeUnexcTardy",
             "AttCodeExcused"],
            [["A", "A", "Absent", "", "1", "", "N"], ["E", "E", "Excused Absence", "1", "", "", "Y"],
             ["T", "T", "Tardy", "", "", "1", "N"], ["H", "H", "Half Day", "0.5", "", "", "Y"]])
    f.table(["AttReasonKey", "AttReasonCode", "AttReasonName", "AttReasonHealth"],
            [["ILL", "ILL", "Illness", "Y"], ["APPT", "APT", "Appointment", "N"], ["FAM", "FAM", "Family", "N"]])
    rows = set()
    ordered = []
    days = SCHOOL_DAYS[:150]
    while len(ordered) < count:
        st = rnd.choice(STUDENTS)
        i = rnd.randrange(len(days))
        d = days[i]
        if st[4] == "REG":
            period = str(rnd.randrange(1, 7))
        else:
            period = "BLK%d" % rnd.randrange(1, 4)
        key = (st[0], d, period)
        if key in rows:
            continue
        rows.add(key)
        code = rnd.choice(["A", "A", "E", "T", "T", "T", "H"])
        reason = rnd.choice(["ILL", "APPT", "FAM"]) if code in "EH" else ""
        ordered.append([st[0], ymd(d), period, code, reason])
    ordered.sort(key=lambda r: (r[1], r[0], r[2]))
    f.table(["AttStdRef", "AttDate", "AttPerRef", "AttAttCodeRef", "AttAttReasonRef"], ordered)
    return f


def update_file():
    f = Out()
    f.line("#pragma update 20250915120000")
    f.line("// Changes since the full extract: two new addresses and late attendance.")
    f.table(["StdKey", "StdAddress1", "StdCity", "StdZip"],
            [[STUDENTS[3][0], "12 Alder Street", "Riverbend", "97011"],
             [STUDENTS[40][0], "780 Willow Street", "Riverbend", "97024"]])
    d = SCHOOL_DAYS[14]
    f.table(["AttStdRef", "AttDate", "AttPerRef", "AttAttCodeRef"],
            [[STUDENTS[5][0], ymd(d), "2", "T"], [STUDENTS[6][0], ymd(d), "3", "A"]])
    return f


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "school")
    make_staff()
    make_courses()
    make_sections()
    make_students()
    sched = schedules()
    files = {
        "main.QDE": main_file(sched),
        "calendar_weekly.inc": calendar_weekly(),
        "calendar_days.inc": calendar_days(),
        "grades_%s.inc" % SCHOOL: grades_file(sched),
        "attendance.QDI": attendance_file(),
        "Updates/upd1.QDU": update_file(),
    }
    for name, f in files.items():
        f.write(os.path.join(out, name))
    for photo_id in photo_ids():
        with open(os.path.join(out, photo_id + ".JPG"), "wb") as picture:
            picture.write(photo_png(photo_id))


if __name__ == "__main__":
    main()
