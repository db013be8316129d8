#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

class QLineEdit;

// One numeric test parameter bound to its locked text box: its name, its
// inclusive limits in physical units, its display format and its factor to
// the device's units. A double click on the box opens FrmEditPar.
class clsPar : public QObject {
    Q_OBJECT
public:
    explicit clsPar(QObject* parent = nullptr) : QObject(parent) {}

    void SetTextBox(QLineEdit* box);
    QLineEdit* TextBox() const { return m_TextBox; }
    // Validates the box's text; stores it and shows it formatted when it is
    // a number within the limits, else says why and changes nothing.
    bool ReadVal();
    void SetLimSup(float v) { LimSup = v; }
    void SetLimInf(float v) { LimInf = v; }
    void SetFattConv(float v) { FattConv = v; }
    void SetVarName(const QString& name) { VarName = name; }
    void SetVarFormat(const QString& format) { VarFormat = format; }
    uint8_t ByteVal() const;
    void SetPhValue(float v);
    float PhValue() const;
    void WriteVal();
    // The value in device units, rounded halves to even: what a test sends.
    int32_t longVal() const;

    float LimSup = 0;
    float LimInf = 0;
    float m_Valore = 0;
    float FattConv = 1;
    QString VarFormat = QStringLiteral("0");
    QString VarName;

    // A value formatted with a pattern ("0", "0.0", "0.00") and the user's
    // decimal separator.
    static QString Formatta(double valore, const QString& pattern);
    // A text read with "," taken as ".".
    static float Leggi(const QString& testo);

    void TextBox_DblClick();

private:
    QPointer<QLineEdit> m_TextBox;
};
