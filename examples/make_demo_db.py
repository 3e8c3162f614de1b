#!/usr/bin/env python3
"""Builds the demo SQLite database used by the example reports.

Usage: python3 make_demo_db.py OUT.sqlite [--seed 19950314]

Tables (declared types chosen so that the report writer maps them onto its field types):
  CUSTOMER(CustNo INTEGER PRIMARY KEY, Company, Addr1, City, State, Zip, Country, Phone,
           Contact, TaxRate NUMERIC, LastInvoiceDate DATETIME)          -- 55 rows
  EMPLOYEE(EmpNo INTEGER PRIMARY KEY, LastName, FirstName, PhoneExt, HireDate DATE,
           Salary MONEY, Photo GRAPHIC)                                  -- 12 rows, BMP photos
  PARTS(PartNo INTEGER PRIMARY KEY, VendorNo, Description, OnHand, OnOrder, Cost MONEY,
        ListPrice MONEY, Picture GRAPHIC)                                -- 40 rows, PNG pictures
  ORDERS(OrderNo INTEGER PRIMARY KEY, CustNo, EmpNo, SaleDate DATE, ShipDate DATETIME,
         ShipVia, Terms, PaymentMethod, ItemsTotal MONEY, TaxRate NUMERIC, Freight MONEY,
         AmountPaid MONEY, Paid BOOLEAN)                                 -- 400 rows
  ITEMS(OrderNo, ItemNo, PartNo, Qty SMALLINT, Discount REAL, PRIMARY KEY(OrderNo, ItemNo))
plus the indexes ORDERS_CUST (CustNo, OrderNo), ORDERS_DATE (SaleDate) and ITEMS_PART (PartNo).

The same seed always gives the same file: the script uses its own random.Random, no clock,
no locale and only the Python standard library. Pictures are tiny images drawn here.
"""

import argparse
import datetime
import os
import random
import sqlite3
import struct
import zlib

FIRST_NAMES = [
    "Anna", "Ben", "Carla", "David", "Elena", "Farid", "Grace", "Hiro", "Ingrid", "Jamal",
    "Katrin", "Luis", "Maya", "Nils", "Olivia", "Pavel", "Quinn", "Rosa", "Samir", "Tanja",
    "Uma", "Victor", "Wendy", "Xavier", "Yara", "Zoltan",
]
LAST_NAMES = [
    "Andersen", "Baker", "Castillo", "Dubois", "Eriksson", "Fischer", "Garcia", "Hughes",
    "Ishikawa", "Jensen", "Kowalski", "Lambert", "Moreau", "Novak", "O'Brien", "Petrov",
    "Quintero", "Rossi", "Schmidt", "Tanaka", "Urbano", "Vasquez", "Weber", "Young", "Zimmer",
]
COMPANY_WORDS = [
    "Blue Reef", "Coral Bay", "Deep Water", "Harbour Light", "Kelp Forest", "Lagoon",
    "Manta Ray", "Neptune", "Ocean Star", "Pearl Diver", "Sea Breeze", "Shipwreck",
    "Sunken Treasure", "Tide Pool", "Turtle Cove", "Wave Rider",
]
COMPANY_TRADES = ["Dive Shop", "Marine Supply", "Divers", "Sports", "Outfitters", "Diving Center"]
PLACES = [
    ("Kailua-Kona", "HI", "96740", "US"), ("Key West", "FL", "33040", "US"),
    ("San Diego", "CA", "92101", "US"), ("Monterey", "CA", "93940", "US"),
    ("Freeport", "", "F-42", "Bahamas"), ("Kingston", "", "JMAKN", "Jamaica"),
    ("Bridgetown", "", "BB11000", "Barbados"), ("Cairns", "QLD", "4870", "Australia"),
    ("Marseille", "", "13002", "France"), ("Split", "", "21000", "Croatia"),
    ("Sharm el-Sheikh", "", "46619", "Egypt"), ("Dahab", "", "46617", "Egypt"),
    ("Valletta", "", "VLT 1000", "Malta"), ("Bergen", "", "5003", "Norway"),
]
STREETS = ["Harbour Rd", "Beach Blvd", "Ocean Dr", "Pier St", "Marina Way", "Coral Ln"]
PART_KINDS = [
    "Dive Mask", "Snorkel", "Fins", "Wet Suit", "Dry Suit", "Regulator", "Depth Gauge",
    "Dive Computer", "BCD Vest", "Air Tank", "Underwater Torch", "Dive Knife",
]
PART_GRADES = ["Standard", "Pro", "Compact", "Deluxe"]
SHIP_VIA = ["UPS", "DHL", "FedEx", "Emery", "US Mail"]
TERMS = ["Net 30", "Net 60", "FOB", "COD"]
PAYMENT = ["Credit", "Check", "Cash", "Visa", "AmEx"]


def bmp_image(width, height, pixel):
    """A 24-bit BMP file; pixel(x, y) gives (r, g, b) with y = 0 at the top."""
    row_size = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):  # rows are stored bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (row_size - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    return header + info + bytes(data)


def png_image(width, height, pixel):
    """An RGB PNG file; pixel(x, y) gives (r, g, b)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # filter: none
        for x in range(width):
            raw += bytes(pixel(x, y))

    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def portrait(rng):
    """A 16x16 face: skin-coloured disc on a coloured background."""
    background = (rng.randrange(60, 200), rng.randrange(60, 200), rng.randrange(60, 200))
    skin = rng.choice([(241, 194, 125), (224, 172, 105), (198, 134, 66), (141, 85, 36)])
    hair = rng.choice([(40, 30, 20), (120, 80, 30), (200, 170, 90), (90, 90, 90)])

    def pixel(x, y):
        dx, dy = x - 7.5, y - 8.5
        if dx * dx + dy * dy <= 30:
            if y < 6:
                return hair
            if y == 8 and x in (5, 10):
                return (20, 20, 20)
            if y == 11 and 6 <= x <= 9:
                return (160, 40, 40)
            return skin
        return background
    return bmp_image(16, 16, pixel)


def part_picture(rng):
    """A 16x16 icon: a coloured diagonal stripe pattern on white."""
    colour = (rng.randrange(0, 256), rng.randrange(0, 256), rng.randrange(0, 256))
    stride = rng.choice((3, 4, 5))
    return png_image(16, 16, lambda x, y: colour if (x + y) % stride == 0 or x in (0, 15) or y in (0, 15) else (255, 255, 255))


def money(value):
    return round(value, 2)


def build(path, seed):
    rng = random.Random(seed)
    tmp = path + ".part"
    if os.path.exists(tmp):
        os.remove(tmp)
    con = sqlite3.connect(tmp)
    con.executescript("""
        CREATE TABLE CUSTOMER(CustNo INTEGER PRIMARY KEY, Company VARCHAR(40), Addr1 VARCHAR(40),
            City VARCHAR(30), State VARCHAR(20), Zip VARCHAR(10), Country VARCHAR(20),
            Phone VARCHAR(20), Contact VARCHAR(40), TaxRate NUMERIC, LastInvoiceDate DATETIME);
        CREATE TABLE EMPLOYEE(EmpNo INTEGER PRIMARY KEY, LastName VARCHAR(20),
            FirstName VARCHAR(15), PhoneExt VARCHAR(4), HireDate DATE, Salary MONEY,
            Photo GRAPHIC);
        CREATE TABLE PARTS(PartNo INTEGER PRIMARY KEY, VendorNo INTEGER, Description VARCHAR(40),
            OnHand INTEGER, OnOrder INTEGER, Cost MONEY, ListPrice MONEY, Picture GRAPHIC);
        CREATE TABLE ORDERS(OrderNo INTEGER PRIMARY KEY, CustNo INTEGER, EmpNo INTEGER,
            SaleDate DATE, ShipDate DATETIME, ShipVia VARCHAR(7), Terms VARCHAR(6),
            PaymentMethod VARCHAR(7), ItemsTotal MONEY, TaxRate NUMERIC, Freight MONEY,
            AmountPaid MONEY, Paid BOOLEAN);
        CREATE TABLE ITEMS(OrderNo INTEGER, ItemNo INTEGER, PartNo INTEGER, Qty SMALLINT,
            Discount REAL, PRIMARY KEY(OrderNo, ItemNo));
    """)

    customers = []
    used = set()
    for i in range(55):
        name = f"{rng.choice(COMPANY_WORDS)} {rng.choice(COMPANY_TRADES)}"
        while name in used:
            name = f"{rng.choice(COMPANY_WORDS)} {rng.choice(COMPANY_TRADES)}"
        used.add(name)
        city, state, zip_code, country = rng.choice(PLACES)
        custno = 1221 + i * 10
        customers.append((custno, name, f"{rng.randrange(1, 999)} {rng.choice(STREETS)}", city,
                          state, zip_code, country,
                          f"{rng.randrange(200, 999)}-{rng.randrange(100, 999)}-{rng.randrange(1000, 9999)}",
                          f"{rng.choice(FIRST_NAMES)} {rng.choice(LAST_NAMES)}",
                          rng.choice((0.0, 0.0, 4.5, 7.25, 8.5)), None))

    employees = []
    for i in range(12):
        hired = datetime.date(1988, 1, 1) + datetime.timedelta(days=rng.randrange(0, 2500))
        employees.append((2 + i * 2, rng.choice(LAST_NAMES), rng.choice(FIRST_NAMES),
                          str(rng.randrange(100, 999)), hired.isoformat(),
                          money(rng.uniform(22000, 64000)), portrait(rng)))
    con.executemany("INSERT INTO EMPLOYEE VALUES (?,?,?,?,?,?,?)", employees)

    parts = []
    for i in range(40):
        cost = money(rng.uniform(4, 480))
        parts.append((900 + i * 25, rng.choice((2014, 3511, 5641, 6312)),
                      f"{rng.choice(PART_GRADES)} {rng.choice(PART_KINDS)}", rng.randrange(0, 400),
                      rng.choice((0, 0, 10, 25, 50)), cost, money(cost * rng.uniform(1.3, 2.1)),
                      part_picture(rng)))
    con.executemany("INSERT INTO PARTS VALUES (?,?,?,?,?,?,?,?)", parts)

    orders = []
    items = []
    last_invoice = {}
    first_day = datetime.date(1994, 1, 3)
    for i in range(400):
        orderno = 1003 + i
        customer = rng.choice(customers)
        sale = first_day + datetime.timedelta(days=i * 2 + rng.randrange(0, 2))
        ship = datetime.datetime.combine(sale + datetime.timedelta(days=rng.randrange(1, 9)),
                                         datetime.time(rng.randrange(8, 18), rng.choice((0, 15, 30, 45))))
        total = 0.0
        for itemno in range(1, rng.randrange(1, 6) + 1):
            part = rng.choice(parts)
            qty = rng.randrange(1, 12)
            discount = rng.choice((0, 0, 0, 5, 10))
            items.append((orderno, itemno, part[0], qty, float(discount)))
            total += qty * part[6] * (100 - discount) / 100
        total = money(total)
        freight = money(rng.choice((0, 0, 5, 12.5, 20)))
        paid = money(total + freight) if rng.random() < 0.8 else money((total + freight) * rng.uniform(0, 0.9))
        orders.append((orderno, customer[0], rng.choice(employees)[0], sale.isoformat(),
                       ship.isoformat(sep=" "), rng.choice(SHIP_VIA), rng.choice(TERMS),
                       rng.choice(PAYMENT), total, customer[9], freight, money(paid),
                       1 if abs(paid - (total + freight)) < 0.005 else 0))
        last_invoice[customer[0]] = ship.isoformat(sep=" ")
    customers = [c[:10] + (last_invoice.get(c[0]),) for c in customers]
    con.executemany("INSERT INTO CUSTOMER VALUES (?,?,?,?,?,?,?,?,?,?,?)", customers)
    con.executemany("INSERT INTO ORDERS VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)", orders)
    con.executemany("INSERT INTO ITEMS VALUES (?,?,?,?,?)", items)
    con.executescript("""
        CREATE INDEX ORDERS_CUST ON ORDERS(CustNo, OrderNo);
        CREATE INDEX ORDERS_DATE ON ORDERS(SaleDate);
        CREATE INDEX ITEMS_PART ON ITEMS(PartNo);
    """)
    con.commit()
    con.close()
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", help="SQLite file to create (replaced if it exists)")
    parser.add_argument("--seed", type=int, default=19950314, help="random seed")
    args = parser.parse_args()
    build(args.out, args.seed)


if __name__ == "__main__":
    main()
