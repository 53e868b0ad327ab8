#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora from the fixtures of the unit tests: the default blocks
as records, files and controller replies, the small PSF fonts of the font tests, a simulated
move's curve frame, typed keys and a PC's session with the simulator. Run it again after changing
a fixture; what the fuzzer finds later is added as files of its own."""
import gzip, os, struct

HERE = os.path.dirname(os.path.abspath(__file__))

def h(value, width):
    return ''.join(chr(0x30 + ((value >> (4 * (width - 1 - i))) & 0xF)) for i in range(width))

def bcc(text):
    x = 0
    for c in text.encode('latin-1'):
        x ^= c
    return x

RAMP = '--------008700040000101?4006400640000000E'
SWITCH = 'AB^^^^^^' + '000000' + '1' + '??????' + '0' + h(99, 6) + '1' + h(65533, 6) + '0' + 'E'
def table(n, turns=1, name='--------'):
    entries = ''.join(h(int(i / n * turns * 4096), 6) for i in range(n))
    return name + 'M' + entries + 'N' + '0' + '0' + '0' + '1' + '0' + h(n, 3) + h(turns - 1, 2) + '0' + \
        h(turns * 4096, 6) + '00000' + 'E'
TABLE10 = table(10)
TABLE_UNSET = table(3).replace(h(0, 6), '??????', 1)

def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode('latin-1')
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)

# Records: a choice byte (kind 0 ramp, 1 switch points, 2 table; 80h: the QTEM build), the record.
write('records', 'ramp_default', '\x00' + RAMP)
write('records', 'ramp_in_qtem', '\x80' + RAMP)
write('records', 'switch_points', '\x01' + SWITCH)
write('records', 'table_10', '\x02' + TABLE10)
write('records', 'table_unset_entry', '\x02' + TABLE_UNSET)
write('records', 'table_256_turns', '\x02' + table(4, 256, 'V1^^^^^^'))
write('records', 'table_no_positions', '\x02' + table(0))
CHOICES_7 = table(2)
CHOICES_7 = CHOICES_7[:22] + '797' + CHOICES_7[25] + '5' + CHOICES_7[27:32] + '3' + CHOICES_7[33:]
write('records', 'table_choices_7', '\x02' + CHOICES_7)

# Block receive: the choice byte, then the controller's answers: address echo, command letter,
# version, record, check byte, EOT.
for name, choice, letter, record in [('ramp', 0, 'R', RAMP), ('switch_points', 1, 'S', SWITCH),
                                     ('table_10', 2, 'T', TABLE10), ('table_qtem', 0x82, 'T', TABLE_UNSET),
                                     ('table_no_positions', 2, 'T', table(0))]:
    address = 'd' if choice & 0x80 else 'c'
    write('block_receive', name, chr(choice) + address + letter + 'SIM4.0' + record + chr(bcc(record)) + '\x04')
write('block_receive', 'no_valid_values', '\x00c\x15')
write('block_receive', 'early_end_sign', '\x00cRSIM4.0' + RAMP[:34] + 'E')

# Parameter files: the kind byte, the file.
MAGIC = b'VLMR 0003\x00'
write('parameter_files', 'ramp_default', b'\x00' + MAGIC + struct.pack('<7h', 500, 100, 100, 0, 0, 1, 0))
write('parameter_files', 'ramp_short', b'\x00' + MAGIC + struct.pack('<3h', 500, 100, 100))
write('parameter_files', 'switch_points', b'\x01' + MAGIC + struct.pack('<8H', 0, 1, 1, 100, 0, 0, 1, 65535))
write('parameter_files', 'table_10', b'\x02' + MAGIC + struct.pack('<8i', 1, 0, 0, 0, 0, 1, 10, 1) +
      struct.pack('<10i', *[i * 409 for i in range(10)]))
write('parameter_files', 'table_choices_7', b'\x02' + MAGIC + struct.pack('<8i', 1, 7, 9, 5, 3, 2, 1, 1) +
      struct.pack('<i', 0))
write('parameter_files', 'table_too_many', b'\x02' + MAGIC + struct.pack('<8i', 1, 0, 0, 0, 0, 1, 1441, 1))
write('parameter_files', 'wrong_magic', b'\x01VLMR 0003\x01' + bytes(16))

# Curve frames: the lag-formula byte, then the frame as the controller sends it.
def curve(divisor, kv, max_speed, target_speed, lag, period, target, positions, end=True):
    header = h(divisor, 4) + h(kv, 4) + h(max_speed, 4) + h(target_speed, 4) + h(lag, 4) + h(period, 4) + \
        '0' + h(target, 5)
    samples = ''.join(('0' if p <= target else '1') + h(abs(target - p), 5) for p in positions)
    return header + samples + ('E' if end else '')
move = [int(4096 * (1 - (1 - k / 60) ** 2)) for k in range(61)]
write('curve_intake', 'qtam_move', '\x00' + curve(2, 4, 500, 100, 100, 2, 4096, move))
write('curve_intake', 'qtem_move', '\x01' + curve(0, 20, 500, 100, 100, 1, 4096, move))
write('curve_intake', 'header_only', '\x00' + curve(0, 0, 0, 0, 0, 0, 0, []))
write('curve_intake', 'full_buffer', '\x00' + curve(1, 4, 500, 100, 100, 1, 2000, [k % 4000 for k in range(2828)],
                                                    end=False)[:17000])

# Typed input: how many bytes of curses key codes follow (low six bits), then the typed UTF-8.
write('terminal_keys', 'umlauts', '\x00' + 'aZ5 \täöüÄÖÜßé°µ€ł\r\n\x7f\x08\x1b'.encode('utf-8').decode('latin-1'))
write('terminal_keys', 'sequences', '\x00\x1b[1;5D\x1bOd\x1b[21~\x1b[Z')
write('terminal_keys', 'curses_codes', '\x08' + '\x09\x01\x02\x02\x03\x01\x07\x01' + 'x')
write('terminal_keys', 'malformed', '\x00\xc3\xff\xe2\x82\xf0\x9f\x98\x80\x80')

# Fonts: the PSF1 and PSF2 fonts of the font tests, plain and gzip-compressed.
def psf1():
    b = bytes([0x36, 0x04, 0x02, 2]) + bytes([0x80, 0x40, 0x20, 0xE0, 0xFF, 0xFF]) + bytes(2 * 256 - 6)
    table = b''
    for g in range(256):
        table += (struct.pack('<H', 0x41) if g == 1 else b'') + (struct.pack('<H', 0x3F) if g == 2 else b'') + \
            b'\xff\xff'
    return b + table
def psf2():
    b = bytes([0x72, 0xB5, 0x4A, 0x86]) + struct.pack('<7I', 0, 32, 1, 3, 9, 2, 9)
    glyphs = bytes([0x80, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0])
    table = bytes(['A'.encode()[0], 0xFF, 0xC3, 0x84, 0xFF, '?'.encode()[0], 0xFE, 'x'.encode()[0], 0xFF])
    return b + glyphs[:9 * 3] + table
# The choice byte: 0 the file as it is, 1 the content of a gzip-compressed file.
for name, font in [('psf1', psf1()), ('psf2', psf2())]:
    write('psf_font', name, b'\x00' + font)
    write('psf_font', name + '_compressed', b'\x01' + font)
    write('psf_font', name + '.gz', b'\x00' + gzip.compress(font, mtime=0))
write('psf_font', 'zip_header', b'\x00PK\x03\x04')

# Simulator sessions: flags, fault, then (pause, byte) steps of the PC; a pause byte FFh waits for
# the engine's next event without a byte.
def steps(text, pause=0):
    return ''.join(chr(pause) + c for c in text)
send_ramp = 'cR' + RAMP + chr(bcc(RAMP)) + '\x04'
write('sim_engine', 'send_ramp', '\x00\x00' + steps(send_ramp))
send_table = 'cT' + TABLE10 + chr(bcc(TABLE10)) + '\x04'
write('sim_engine', 'send_table_qtem', '\x01\x00' + steps('dT' + TABLE10 + chr(bcc(TABLE10)) + '\x04'))
write('sim_engine', 'request_ramp', '\x00\x00' + steps('crR' + 'SIM4.0'))
write('sim_engine', 'move_and_curve', '\x00\x00' + steps('\x13\x22\x31\x02') + '\xff\xff\xff\xff' +
      steps('\x7f', 0x90) + steps('ckK'))
write('sim_engine', 'stray_bytes_fault', '\x04\x93' + steps('cV'))
write('sim_engine', 'wrong_echo_fault', '\x0c\x12' + steps(send_ramp))
write('sim_engine', 'position_query', '\x00\x00' + steps('cV0010'))
