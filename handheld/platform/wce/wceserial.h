#ifndef WCESERIAL_H
#define WCESERIAL_H

// Serial ports. CreateFile of "COM" + digits + ":" (any case) opens the host
// terminal that the device profile's serialPorts maps that name to (program
// runs: WCE_SERIAL); ReadFile, WriteFile and CloseHandle work on the handle.
// An unmapped name fails with ERROR_FILE_NOT_FOUND, a port that is open
// already with ERROR_SHARING_VIOLATION, a mapped path that is not a terminal
// with ERROR_FILE_NOT_FOUND. Host paths come only from the profile, never
// from the name.
//
// A port's state becomes the host terminal's termios: raw, the speed, the
// byte size, parity and stop bits, CLOCAL and CREAD, CRTSCTS, IXON and IXOFF
// as the DCB asks; DTR and RTS through the modem lines where the terminal has
// them. Reads wait in real time (the peer is outside the device) in one of
// two timeout forms (see COMMTIMEOUTS). The calls may be made from any
// thread; a pending WaitCommEvent ends with the event, with mask 0 when
// SetCommMask is called or the port is closed meanwhile.

#include "wcetypes.h"

constexpr DWORD MAXDWORD = 0xFFFFFFFF;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
// Accepted by CreateFile and ignored: every write goes straight to the port.
constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000;

constexpr DWORD CBR_9600 = 9600;
constexpr DWORD CBR_19200 = 19200;
constexpr DWORD CBR_38400 = 38400;
constexpr DWORD CBR_57600 = 57600;
constexpr DWORD CBR_115200 = 115200;

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE TWOSTOPBITS = 2;
constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;

struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};

// Read timeouts in one of two forms, else SetCommTimeouts fails with
// ERROR_INVALID_PARAMETER:
// - interval and multiplier MAXDWORD, constant c (0 < c < MAXDWORD): a read
//   returns at once with the bytes there, else waits up to c ms for the
//   first byte and returns with what has come;
// - interval MAXDWORD, multiplier and constant 0: a read never waits.
// A port opens in the second form. Writes always complete.
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};

// A speed the host does not have, or another byte size, parity or stop-bit
// setting than 5-8, none/odd/even and one/two, fails with
// ERROR_INVALID_PARAMETER and leaves the port as it was.
BOOL GetCommState(HANDLE port, DCB* state);
BOOL SetCommState(HANDLE port, DCB const* state);
BOOL GetCommTimeouts(HANDLE port, COMMTIMEOUTS* timeouts);
BOOL SetCommTimeouts(HANDLE port, COMMTIMEOUTS const* timeouts);

constexpr DWORD PURGE_TXABORT = 0x1;
constexpr DWORD PURGE_RXABORT = 0x2;
constexpr DWORD PURGE_TXCLEAR = 0x4;
constexpr DWORD PURGE_RXCLEAR = 0x8;
// Drops the bytes the host holds unread (RXCLEAR) or unsent (TXCLEAR).
BOOL PurgeComm(HANDLE port, DWORD flags);

// The device's power-on event, sent by WCEDevice::SerialEvent.
constexpr DWORD EV_POWER = 0x2000;
// Events sent to the port are kept until a wait whose mask holds them takes
// them. Setting the mask ends a pending wait (from any thread) with event 0.
BOOL SetCommMask(HANDLE port, DWORD mask);
BOOL GetCommMask(HANDLE port, DWORD* mask);
// Waits for an event of the mask; a mask of 0 returns at once with event 0.
// Closing the port meanwhile ends the wait with event 0 and
// ERROR_INVALID_HANDLE.
BOOL WaitCommEvent(HANDLE port, DWORD* event, void* overlapped);

#endif
