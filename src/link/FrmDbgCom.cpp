#include "link/FrmDbgCom.h"
#include "common/Messages.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

FrmDbgCom* FrmDbgCom::instance()
{
    static FrmDbgCom* window = new FrmDbgCom;
    return window;
}

FrmDbgCom::FrmDbgCom(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Communication Debug"));
    auto* form = new QFormLayout;
    auto box = [this](const QString& name) {
        auto* e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(name);
        e->setReadOnly(true);
        return e;
    };
    TInpBuf = box(QStringLiteral("TInpBuf"));
    TInpBufMax = box(QStringLiteral("TInpBufMax"));
    TBuffer = box(QStringLiteral("TBuffer"));
    TBuffer->setMinimumWidth(300);
    TBuffer->clear();
    TErrCrc = box(QStringLiteral("TErrCrc"));
    TErrCnt = box(QStringLiteral("TErrCnt"));
    TEvent = box(QStringLiteral("TEvent"));
    TEvent->clear();
    form->addRow(QStringLiteral("Input Chars"), TInpBuf);
    form->addRow(QStringLiteral("Input Chars (max)"), TInpBufMax);
    form->addRow(QStringLiteral("buffer"), TBuffer);
    form->addRow(QStringLiteral("CrcErr"), TErrCrc);
    form->addRow(QStringLiteral("IVErr"), TErrCnt);
    form->addRow(QStringLiteral("Event"), TEvent);
    auto* reset = new QPushButton(QStringLiteral("Reset"), this);
    reset->setObjectName(QStringLiteral("CmdReset"));
    connect(reset, &QPushButton::clicked, this, &FrmDbgCom::ResetCnt);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(reset);
}

void FrmDbgCom::Increment(QLineEdit* box)
{
    box->setText(QString::number(Value(box) + 1));
}

int FrmDbgCom::Value(const QLineEdit* box)
{
    return box->text().toInt();
}

void FrmDbgCom::ResetCnt()
{
    TInpBufMax->setText(QStringLiteral("0"));
    TErrCrc->setText(QStringLiteral("0"));
    TErrCnt->setText(QStringLiteral("0"));
    TEvent->clear();
}

void FrmDbgCom::closeEvent(QCloseEvent* e)
{
    // The close box only hides the window: its counters stay.
    e->ignore();
    hide();
}

void FrmDbgCom::showEvent(QShowEvent* e)
{
    TBuffer->setText(MascheraPassword(m_ingresso));
    QWidget::showEvent(e);
}

void FrmDbgCom::MostraIngresso(const QString& bufferIn)
{
    const int len = static_cast<int>(bufferIn.size());
    TInpBuf->setText(QString::number(len));
    // Laying out a backlog of several kilobytes in a text box nobody sees,
    // pass after pass, was enough to make the receiver fall behind a sample
    // stream on a loaded machine: a hidden window only keeps the text.
    m_ingresso = bufferIn;
    if (isVisible())
        TBuffer->setText(MascheraPassword(bufferIn)); // never the device password in the clear
    if (len > Value(TInpBufMax))
        TInpBufMax->setText(QString::number(len));
}

void FrmDbgCom::Unload()
{
    hide();
    ResetCnt();
    TInpBuf->setText(QStringLiteral("0"));
    m_ingresso.clear();
    TBuffer->clear();
}
