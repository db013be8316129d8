/*
 * Turns the eight password bytes held in General into text, and a text into bytes and 32-bit
 * words. The two reply functions share flags in General, so the first half must be reported before
 * the second.
 */
#include "advanced/DevicePassword.h"
#include "common/General.h"

void PasswordDaBytes()
{
    QString text(8, QLatin1Char(' '));
    for (int i = 0; i < 8; ++i) {
        const int b = General::PasswordDispositivo[static_cast<size_t>(i)];
        if (b != 0 && b != 255)
            text[i] = QChar(b);
    }
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    General::PasswordDispositivoTxt = text;
}

void PasswordPrimaMeta()
{
    General::PasswordPrimaMetaLetta = true;
    General::PasswordDispositivoLetta = false;
}

void PasswordSecondaMeta()
{
    General::PasswordDispositivoLetta = General::PasswordPrimaMetaLetta;
}

std::array<int32_t, 8> BytesPassword(const QString& text)
{
    std::array<int32_t, 8> bytes{};
    for (int i = 0; i < 8 && i < text.size(); ++i)
        bytes[static_cast<size_t>(i)] = text[i].unicode() & 0xFF;
    return bytes;
}

int32_t ParolaPassword(const std::array<int32_t, 8>& bytes, int first)
{
    uint32_t word = 0;
    // Going down from the highest byte leaves byte first lowest: bytes 1, 2, 0, 0 give 0x00000201.
    for (int k = 3; k >= 0; --k)
        word = (word << 8) | (static_cast<uint32_t>(bytes[static_cast<size_t>(first + k)]) & 0xFFu);
    return static_cast<int32_t>(word);
}
