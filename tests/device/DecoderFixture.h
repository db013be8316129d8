/*
 * Runs the main window's decoder without a link. A test passes a frame to Feed, which puts it in
 * the shared receive buffer and calls the decoder; the read requests this triggers land in a list
 * the test can inspect. Buffer, download table and windows are process-wide state, so both set-up
 * and tear-down put them back to a known start.
 */
#pragma once
#include "ReplyFrames.h"
#include "TestSupport.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/Download.h"
#include "device/EventTexts.h"
#include "records/ArchivioEventi.h"
#include "link/FrmDbgCom.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"

#include <QStringList>
#include <gtest/gtest.h>

// The decoder fed with reply frames as the receiver hands them over; the
// read requests of the read-back are recorded instead of queued.
class DecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        General::Reset();
        General::ResetDecoder();
        Download::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        SetTerminaProgrammaHandler([](int) {});
        DataDef::InitNomiEventi();
        w->IniziaOperazione(0);
        w->ProssimaVar = 0;
        // The lambda holds a pointer to this fixture, so it must not be called once the test
        // object is gone.
        Download::InviaRichiesta = [this](const QString& text) { requests << text; };
        frmOK::instance()->hide();
        frmOK::instance()->LblStato->clear();
        FrmWait::instance()->ProgressBarWait->setValue(0);
    }

    void TearDown() override
    {
        frmOK::instance()->hide();
        w->IniziaOperazione(0);
        w->ProssimaVar = 0;
        ArchivioEventi::Reset();
        Download::Reset();
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        General::Reset();
        General::ResetDecoder();
    }

    void Feed(const QString& frame)
    {
        General::BufferRx = frame;
        w->GestioneCmdIN();
    }

    static int ErrorCount() { return FrmDbgCom::Value(FrmDbgCom::instance()->TErrCnt); }

    // The variable of a recorded read request ("00760" is 118).
    static int VarOf(const QString& request) { return request.left(4).toInt(nullptr, 16); }

    // The same window serves every test, which is why the running operation and ProssimaVar are
    // zeroed at both ends.
    frmMain* w = frmMain::instance();
    QStringList requests;
};
