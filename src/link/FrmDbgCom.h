#pragma once
#include <QLineEdit>
#include <QWidget>

// "Communication Debug": the receiver's counters.
class FrmDbgCom : public QWidget {
    Q_OBJECT
public:
    static FrmDbgCom* instance();

    QLineEdit* TInpBuf = nullptr;    // "Input Chars"
    QLineEdit* TInpBufMax = nullptr;
    QLineEdit* TBuffer = nullptr;    // "buffer"
    QLineEdit* TErrCrc = nullptr;    // "CrcErr"
    QLineEdit* TErrCnt = nullptr;    // "IVErr"
    QLineEdit* TEvent = nullptr;     // "Event"

    // Counters shown as decimal numbers in their boxes.
    static void Increment(QLineEdit* box);
    static int Value(const QLineEdit* box);

    void ResetCnt();
    // The receiver's input at its last pass: length, text and the largest
    // length since the last reset. The text box is filled only while the
    // window is shown, and when it is shown.
    void MostraIngresso(const QString& bufferIn);
    // Closing from the program unloads the window: the next use starts
    // afresh, its counters at 0.
    void Unload();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    explicit FrmDbgCom(QWidget* parent = nullptr);

    // The input at the last pass, for the text box when the window is shown.
    QString m_ingresso;
};
