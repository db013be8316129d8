/*
 * Stands between the program and the platform's serial calls, and prepares the port list and the
 * message for a port that does not open. It keeps no state of its own: General::MCom and
 * General::ModCom choose the path, and a failed exchange is noted in General::ComunicazioneOK. The
 * message should be asked for right after the failed opening, because the failure code it reads is
 * not tied to a port number.
 */
#include "link/SerialWrapper.h"
#include "common/General.h"
#include "platform/PortRegistry.h"
#include "platform/yvlibNet.h"

#include <QComboBox>
#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

namespace SerialWrapper {

int32_t ApriPortaHart(int32_t port)
{
    // With any other MCom the port is not touched and the caller gets -1.
    if (General::MCom != 1)
        return -1;
    return ESetupPortHart(port);
}

int32_t ChiudiPorta()
{
    EClosePort();
    return 0;
}

void AvvisaLineaCaduta(std::function<void()> avviso)
{
    EOnHartPortGone(std::move(avviso));
}

int32_t SendReceiveHart(const unsigned char* request, uint8_t requestLength, unsigned char* reply,
                        int32_t& replyLength, int32_t wait, int16_t /*timingMode*/,
                        const RispostaDellaRichiesta& risponde)
{
    // The flag in General is only cleared below; a good exchange does not set it again. The result
    // itself is passed on unchanged.
    int32_t result;
    if (General::MCom != 0 && General::ModCom != 1)
        result = ESendReceiveComHart(request, requestLength, reply, replyLength, wait, risponde);
    else
        result = ESendReceiveCom(request, requestLength, reply, replyLength, wait, risponde);
    // A time-out is no reply, whatever bytes came meanwhile.
    if (result == 2 || replyLength < 3)
        General::ComunicazioneOK = 0;
    return result;
}

void CaricaListaPorte(QComboBox* box, int16_t preferred, int16_t tenuta)
{
    unsigned char buffer[kPortListBufferSize] = {};
    int16_t count = 0;
    EPortList(buffer, count);
    if (count < 0)
        count = 0;
    if (count > kPortListBufferSize)
        count = kPortListBufferSize;
    std::vector<int> porte(buffer, buffer + count);
    // A held port missing from the list is put in its place: with 1 and 4 found and 3 held, the
    // list becomes 1, 3, 4. The search for the place relies on ascending order.
    if (tenuta > 0 && std::find(porte.begin(), porte.end(), tenuta) == porte.end())
        porte.insert(std::upper_bound(porte.begin(), porte.end(), static_cast<int>(tenuta)), tenuta);
    // The extra 1 counts the NOPORT entry that closes the list.
    if (box->count() == static_cast<int>(porte.size()) + 1)
        return;
    box->clear();
    for (int n : porte)
        box->addItem(QStringLiteral("COM%1").arg(n), n);
    box->addItem(QStringLiteral("NOPORT"), -1);
    // The first entry stays selected when preferred is not in the list; a preferred of -1 finds
    // NOPORT.
    box->setCurrentIndex(0);
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i).toInt() == preferred) {
            box->setCurrentIndex(i);
            break;
        }
}

QString PortaNonAperta(int porta)
{
    const QString percorso = PortRegistry::DevicePath(porta);
    if (percorso.isEmpty())
        return QStringLiteral("COM%1 maps to no device").arg(porta);
    QString testo = QStringLiteral("COM%1 (%2) cannot be opened").arg(porta).arg(percorso);
    if (EPortOpenFailure() == kPortNoRights) {
        const QString gruppo = QFileInfo(percorso).group();
        // arg applies to this literal alone, before the text is appended, so a percent sign in the
        // device path is left as it is.
        testo += QStringLiteral(": this user has no right to use it. The device belongs to the group \"%1\": "
                                "add the user to that group and log in again")
                     .arg(gruppo.isEmpty() ? QStringLiteral("?") : gruppo);
    }
    return testo;
}

} // namespace SerialWrapper
