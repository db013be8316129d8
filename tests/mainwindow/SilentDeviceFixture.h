#pragma once
// The simulated actuator falls silent, or answers slowly or lossily, under
// the program started on it: the fixture of the silent-device tests.
#include "ConnectedStartupFixture.h"
#include "EditorSupport.h"
#include "HartSupport.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "RecordNelFile.h"
#include "SimUpload.h"
#include "UploadSet.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "device/UploadVars.h"
#include "chart/FrmCfgRec.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmOK.h"
#include "mainwindow/frmLogin.h"
#include "advanced/FrmTable.h"
#include "chart/FrmGraf.h"
#include "diagnostics/FrmStepResponse.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>


namespace {

class SilentDevice : public ConnectedStartupFixture {
protected:
    void SetUp() override
    {
        ConnectedStartupFixture::SetUp();
        // The engineer also names the recording's file.
        percorso = dir.filePath(QStringLiteral("Diag.bin"));
    }

    void TearDown() override
    {
        frmOK::instance()->hide();
        frmLogin::instance()->Reset();
        FrmGraf::instance()->hide();
        FrmTable::instance()->hide();
        ConnectedStartupFixture::TearDown();
    }

    // The program started on the device, its live values shown.
    void Avvia(int link, int porta)
    {
        m_link = link;
        ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(link, porta));
        MsgBoxTest::Clear();
    }

    // What the device was asked: its type, its service state, and the
    // quiet poll of a silent device.
    int LettureTipo() const { return m_link == 0 ? sim->requestCount("00990") : hart->count(202); }
    int LettureStato() const { return m_link == 0 ? sim->requestCount("00420") : hart->count(201); }
    int Sonde() const { return m_link == 0 ? sim->requestCount("00990") : hart->count(0); }

    static bool AttendiBox(size_t n) { return WaitFor([&] { return MsgBoxTest::Log().size() >= n; }, 90000); }

    // Waits for the n-th box and runs `leggi` while the user still reads it:
    // from a timer, which the box's wait runs as the program's own timers
    // run behind a real box. Fails when it could run only after the box had
    // returned (what the user read first was not what `leggi` saw).
    static ::testing::AssertionResult LeggiAlBox(size_t n, const std::function<void()>& leggi)
    {
        QElapsedTimer letto;
        QTimer t;
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (!letto.isValid() && MsgBoxTest::Log().size() >= n) {
                letto.start();
                leggi();
            }
        });
        t.start(10);
        if (!AttendiBox(n))
            return ::testing::AssertionFailure() << "no box";
        // Read within the box's first second: it returns after its reading
        // time (two seconds or more), so its return is still well ahead.
        if (!letto.isValid() || letto.elapsed() < 1000)
            return ::testing::AssertionFailure() << "read only after the box returned";
        return ::testing::AssertionSuccess();
    }

    QString Porta() const { return QStringLiteral("COM%1").arg(sim->portNumber()); }

    int m_link = 0;
    std::atomic<int> lettureDopo50{-1};
    // Declared before the fixture's device goes: it outlives its hooks.
    std::unique_ptr<SimUpload> upload;
    QTemporaryDir dir;
};

class SilentDeviceOnBothLinks : public SilentDevice, public ::testing::WithParamInterface<LinkDiProva> {};

} // namespace
