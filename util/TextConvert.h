// Number and text conversion, cutting and classification, files and colours.
// Positions and lengths count UTF-16 code units and start at 0. Nothing here reports an
// error: text that is not a number reads as 0, a failed file operation returns false.
#pragma once

#include <string_view>

#include <QString>
#include <QStringView>

// A 32-bit integer literal: optional leading blanks, optional sign, decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". Anything else, or overflow, gives 0.
int StrToIntSafe(QStringView s);
// The same for text held as bytes below 0x80 (an ASCII line of a file).
int StrToIntSafe(std::string_view s);
QString IntToText(int a);
// A decimal real literal with a full stop. Anything else, overflow or non-finite gives 0.0.
double StrToFloatSafe(QStringView s);
double StrToFloatSafe(std::string_view s);
// Reads a plain decimal at p (an optional "-", digits, an optional full stop and digits, of at
// most 19 digits that make an integer of at most 2^53, and at most 22 of them after the stop)
// into value, as StrToFloatSafe reads that literal alone. Returns the end of the literal, or
// null when there is none at p.
const char* ReadPlainDecimal(const char* p, const char* end, double& value);
// General format, 15 significant digits, always with a full stop: the text the exchange
// file and the settings file hold.
QString FloatToText(double x);
// FloatToText's characters, written to out, which has room for kFloatTextMax characters;
// returns how many were written.
constexpr int kFloatTextMax = 32;
int FloatToChars(double x, char* out);
int FloatToChars(double x, char16_t* out);
// The same digits with the user's decimal separator, for text shown on screen only.
QString FloatToTextLocale(double x);
// Nearest integer, halves away from zero. Values beyond the 32-bit range are clamped and a
// NaN gives 0, so the conversion is always defined.
int RoundInt(double x);
// x rounded to a multiple of 1e-10, halves away from zero.
double RoundTiny(double x);

int TextLen(const QString& s);
QString CharAt(const QString& s, int i);
int PosZ(const QString& sub, const QString& s);
QString SubstrFrom(const QString& s, int i);
QString Substr(const QString& s, int i, int n);
// s without blanks, ideographic spaces and control characters.
QString StripBlanks(const QString& s);
QString UpperText(const QString& s);
bool IsHalfWidth(QChar c);
bool IsHalfWidth(const QString& c);
int SurrogateKind(const QString& c);

bool FileExistsSafe(const QString& name);
bool DeleteFileSafe(const QString& name);
QString ChangeExtSafe(const QString& name, const QString& ext);
int MakeRGB(int r, int g, int b);
