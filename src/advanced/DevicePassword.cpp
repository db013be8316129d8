#include "advanced/DevicePassword.h"
#include "common/General.h"

void PasswordDaBytes()
{
    QString& text = General::PasswordDispositivoTxt;
    for (int i = 0; i < 8; ++i) {
        const int b = General::PasswordDispositivo[i];
        if (b != 0 && b != 255 && i < text.size())
            text[i] = QChar(b);
    }
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
}
