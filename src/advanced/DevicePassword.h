#pragma once
#include <QString>
#include <array>
#include <cstdint>

// Rebuilds PasswordDispositivoTxt from the eight bytes PasswordDispositivo:
// from eight blanks, the character at position i + 1 becomes the one whose
// code is byte i, unless that byte is 0 or 255; trailing blanks are cut.
void PasswordDaBytes();

// The reply of the first half (bytes 0..3) arrived: the text is not whole
// until the second half follows.
void PasswordPrimaMeta();
// The reply of the second half arrived: the password counts as read only
// when the first half came before it.
void PasswordSecondaMeta();

// The eight bytes of a password text (character codes, 0 after the last),
// and the 32-bit word of bytes `first` .. `first` + 3, byte `first` least
// significant, as the high-speed link carries each half.
std::array<int32_t, 8> BytesPassword(const QString& text);
int32_t ParolaPassword(const std::array<int32_t, 8>& bytes, int first);
