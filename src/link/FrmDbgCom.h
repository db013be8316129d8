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
    // length since the last reset.
    void MostraIngresso(const QString& bufferIn);
    // Closing from the program unloads the window: the next use starts
    // afresh, its counters at 0.
    void Unload();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    explicit FrmDbgCom(QWidget* parent = nullptr);
};
