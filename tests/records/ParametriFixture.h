#pragma once
#include "LoginSupport.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/frmMain.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What the windows a parameter file fills show: every box, list, check box
// and label of the main, advanced and SOV windows by object name.
inline QMap<QString, QString> Finestre()
{
    QMap<QString, QString> s;
    const std::pair<const char*, QWidget*> finestre[] = {
        {"frmMain.", frmMain::instance()}, {"FrmAdvanced.", FrmAdvanced::instance()}, {"FrmEVCfg.", FrmEVCfg::instance()}};
    for (const auto& [nome, w] : finestre) {
        const QString f = QString::fromLatin1(nome);
        for (auto* b : w->findChildren<QLineEdit*>())
            if (!b->objectName().isEmpty() && !b->objectName().startsWith(QLatin1String("qt_")))
                s[f + b->objectName()] = b->text();
        for (auto* c : w->findChildren<QComboBox*>())
            if (!c->objectName().isEmpty())
                s[f + c->objectName()] = QString::number(c->currentIndex());
        for (auto* c : w->findChildren<QCheckBox*>())
            if (!c->objectName().isEmpty())
                s[f + c->objectName()] = QString::number(c->checkState());
    }
    return s;
}

inline void SvuotaFinestre()
{
    frmMain::instance()->ClearFormData();
    FrmAdvanced::instance()->ClearFormData();
    FrmEVCfg::instance()->ClearFormData();
    FrmDigOutCfg::instance()->ClearFormData();
}

// The start-up fills the lists; a test that runs none fills every empty
// list of the two windows with `voci` entries (enough for every index the
// device may report, when it takes the device's values).
inline void RiempiListeVuote(int voci = 3)
{
    const bool era = General::AggiornamentoInCorso;
    General::AggiornamentoInCorso = true;
    for (QWidget* w : std::initializer_list<QWidget*>{frmMain::instance(), FrmAdvanced::instance()})
        for (auto* c : w->findChildren<QComboBox*>())
            if (c->count() == 0) {
                for (int i = 0; i < voci; ++i)
                    c->addItem(i < 3 ? QStringList{"one", "two", "three"}.at(i) : QStringLiteral("item %1").arg(i + 1));
                c->setCurrentIndex(-1);
            }
    General::AggiornamentoInCorso = era;
}

inline QByteArray LeggiFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool ScriviFile(const QString& path, const QByteArray& dati)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

inline QStringList TestiMostrati()
{
    QStringList s;
    for (const auto& b : MsgBoxTest::Log())
        s << b.text;
    return s;
}

// Settings every parameter-file test starts from and leaves behind.
class ParametriTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        SetTerminaProgrammaHandler([](int) {});
        ASSERT_TRUE(dir.isValid());
        General::TipoAppli = 1;
        General::MCom = 0;
        General::VersioneDSP = 528;
        m->IniziaOperazione(0);
        RiempiListeVuote();
    }
    void TearDown() override
    {
        General::AggiornamentoInCorso = true;
        SvuotaFinestre();
        frmLogin::instance()->Reset();
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        General::Reset();
    }
    QString Percorso(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    frmMain* m = frmMain::instance();
};
