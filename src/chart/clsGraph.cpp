/*
 * Ties two curve sets to one picture, with its grid, axis captions, reference lines and unit
 * lists. Drawing goes through DisegnaCurve, which first renews the grid if m_RidisegnaGriglia or a
 * set asks for it, then lets set 0 and set 1 draw in that order. A unit picked in a list becomes
 * the scale index, changes the caption of its axis and ends in RefreshView, which forces a full
 * redraw. The picture is shared by both sets, so SetPicture hands it to them together.
 */
#include "chart/clsGraph.h"
#include "common/cLogo.h"
#include "platform/ChartPicture.h"
#include "platform/PictureBox.h"

#include <QEvent>
#include <QSignalBlocker>

void clsGraph::ResetMouse()
{
    XMouse = YMouse = XInizioZoom = YInizioZoom = 0;
    TrascinamentoAttivo = false;
}

clsGraph::clsGraph(QObject* parent)
    : QObject(parent)
{
    // Both sets exist from here on, so the other methods use them without a null test.
    m_Set[0] = std::make_unique<clsDataGraph>();
    m_Set[1] = std::make_unique<clsDataGraph>();
    for (int n = 0; n <= 11; ++n)
        SetCurveType(n, 0, 0, 0, 0);
}

clsGraph::~clsGraph()
{
    if (m_PicGraph)
        disconnect(m_PicGraph, nullptr, this, nullptr);
}

void clsGraph::SetCurveVisibleMask(uint16_t mask, int nSet)
{
    m_VisibleMask = mask;
    Set(nSet).SetCurveVisibleMask(mask);
}

// Only set 0 gets the box, so the event text shown in it comes from that set.
void clsGraph::SetToolTip(QWidget* txtToolTip)
{
    m_TxtToolTip = txtToolTip;
    m_Set[0]->SetToolTip(txtToolTip);
}

// The scale is also the index into m_MU for the Y caption, so it must be a valid entry there.
void clsGraph::SetYScale(int scy)
{
    m_YScale = static_cast<int16_t>(scy);
    RefreshView();
}

void clsGraph::SetDxYScale(int scy)
{
    m_DxYScale = static_cast<int16_t>(scy);
    RefreshView();
}

void clsGraph::SetXScale(int scx)
{
    m_XScale = static_cast<int16_t>(scx);
    RefreshView();
}

void clsGraph::SetPicture(ChartPicture* pic)
{
    // The old connections go first: giving the same picture again would otherwise run each mouse
    // handler twice per event. This also drops the Resized lambda, which is connected with this
    // object as its context.
    if (m_PicGraph)
        disconnect(m_PicGraph, nullptr, this, nullptr);
    // The view owns its visible window, not the picture: a picture it comes
    // back to (the trend window's, after a report drew into its own) shows
    // the window the view was last given, not the one it had before.
    if (m_PicGraph && pic && m_PicGraph != pic) {
        pic->SetScale(m_PicGraph->ScaleLeft(), m_PicGraph->ScaleTop(), m_PicGraph->ScaleWidth(),
                      m_PicGraph->ScaleHeight());
        m_RidisegnaGriglia = true;
    }
    m_PicGraph = pic;
    if (pic) {
        connect(pic, &ChartPicture::DblClick, this, &clsGraph::PicGraph_DblClick);
        connect(pic, &ChartPicture::MouseDown, this, &clsGraph::PicGraph_MouseDown);
        connect(pic, &ChartPicture::MouseMove, this, &clsGraph::PicGraph_MouseMove);
        connect(pic, &ChartPicture::MouseUp, this, &clsGraph::PicGraph_MouseUp);
        // A picture of another size holds a grid and curves drawn for the
        // old one: the next drawing pass draws everything anew.
        connect(pic, &ChartPicture::Resized, this, [this] { m_RidisegnaGriglia = true; });
    }
    m_Set[0]->SetPicture(pic);
    m_Set[1]->SetPicture(pic);
}

// Created on first use, so a caption can be set before the axis has a picture to draw on.
cLogo& clsGraph::Logo(std::unique_ptr<cLogo>& logo)
{
    if (!logo)
        logo = std::make_unique<cLogo>();
    return *logo;
}

void clsGraph::SetCoordPicture(PictureBox* picX, PictureBox* picY, int16_t scaleMode)
{
    cLogo& x = Logo(m_LogoX);
    cLogo& y = Logo(m_LogoY);
    x.SetDrawingObject(picX);
    y.SetDrawingObject(picY);
    x.SetFormScaleMode(scaleMode);
    y.SetFormScaleMode(scaleMode);
    x.SetDirHor();
    x.SetCaption(QStringLiteral(" Time (s)"));
    x.Draw();
    y.Draw();
    // The filter lets eventFilter redraw an axis when its picture changes size; a null picture is
    // passed over.
    for (PictureBox* pic : {picX, picY})
        if (pic)
            pic->installEventFilter(this);
}

// Redraws the axis whose picture was resized. The event is then passed on to the base class, so
// the widget still gets its own resize; an axis not yet created is skipped.
bool clsGraph::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        for (cLogo* logo : {m_LogoX.get(), m_LogoY.get(), m_LogoY2.get()})
            if (logo && logo->DrawingObject() == watched) {
                logo->Draw();
                break;
            }
    return QObject::eventFilter(watched, event);
}

// Nothing is drawn here; the right axis appears when its caption is set, its picture is resized or
// RedrawCoordPicture runs.
void clsGraph::SetDxCoordPicture(PictureBox* picY2, int16_t scaleMode)
{
    cLogo& y2 = Logo(m_LogoY2);
    y2.SetDrawingObject(picY2);
    y2.SetFormScaleMode(scaleMode);
    y2.SetDirVer();
    if (picY2)
        picY2->installEventFilter(this);
}

QString clsGraph::CaptionX() const
{
    return m_LogoX ? m_LogoX->Caption() : QString();
}

QString clsGraph::CaptionY() const
{
    return m_LogoY ? m_LogoY->Caption() : QString();
}

QString clsGraph::CaptionY2() const
{
    return m_LogoY2 ? m_LogoY2->Caption() : QString();
}

// ---- Reference lines ------------------------------------------------------------

void clsGraph::SetCurveHor(int n, float value, const QString& lbCurve)
{
    if (n < 0 || n >= kLinee)
        return;
    m_LineeOr[static_cast<size_t>(n)].Valore = value;
    m_LineeOr[static_cast<size_t>(n)].Etichetta = lbCurve;
    if (n + 1 > m_NumLineeOr)
        m_NumLineeOr = static_cast<int16_t>(n + 1);
    Segna();
}

void clsGraph::SetCurveHorEn(int n, bool enabled)
{
    if (n < 0 || n >= kLinee)
        return;
    m_LineeOr[static_cast<size_t>(n)].Abilitata = enabled;
    Segna();
}

void clsGraph::SetCurveVer(int n, float value, const QString& lbCurve)
{
    if (n < 0 || n >= kLinee)
        return;
    m_LineeVer[static_cast<size_t>(n)].Valore = value;
    m_LineeVer[static_cast<size_t>(n)].Etichetta = lbCurve;
    if (n + 1 > m_NumLineeVer)
        m_NumLineeVer = static_cast<int16_t>(n + 1);
    Segna();
}

void clsGraph::SetCurveVerEn(int n, bool enabled)
{
    if (n < 0 || n >= kLinee)
        return;
    m_LineeVer[static_cast<size_t>(n)].Abilitata = enabled;
    Segna();
}

// ---- Redraw -----------------------------------------------------------------------

void clsGraph::RefreshView()
{
    m_RidisegnaGriglia = true;
    m_Set[0]->SetRefresh(true);
    m_Set[1]->SetRefresh(true);
    DisegnaCurve();
}

// While m_MousePremuto is set nothing is drawn, but the flags stay up, so the next call after it
// clears does the pending work.
void clsGraph::DisegnaCurve()
{
    if (m_MousePremuto)
        return;
    // A refresh asked of one set alone still renews the grid, which wipes the other set's curves
    // as well; hence both are redrawn.
    if (m_Set[1]->Refresh() || m_Set[0]->Refresh())
        m_RidisegnaGriglia = true;
    if (m_RidisegnaGriglia) {
        DisegnaGriglia();
        // The grid starts from a cleared picture: every curve is drawn again,
        // not only the points added since the last drawing.
        SetRedrawSets();
    }
    m_Set[0]->DisegnaCurve();
    m_Set[1]->DisegnaCurve();
    m_RidisegnaGriglia = false;
}

void clsGraph::SetRedrawSets()
{
    m_Set[0]->SetRefresh(true);
    m_Set[1]->SetRefresh(true);
}

// ---- Curve sets ---------------------------------------------------------------------

void clsGraph::CopyCurveSet(int iTarget, int iSource)
{
    // Copies settings through the setters, not the recorded points. SetNumCurve must come before
    // the loop, which takes its bound from the target.
    clsDataGraph& t = Set(iTarget);
    clsDataGraph& s = Set(iSource);
    t.SetMaxPunti(s.MaxPunti());
    t.SetNumCurve(s.NumCurve());
    t.SetBaseCurve(s.BaseCurve());
    t.SetMaxQuality(s.MaxQuality());
    for (int n = 0; n <= t.NumCurve(); ++n) {
        t.SetCurveAdvancedColor(n, s.CurveColor(n), s.CurveColor2(n));
        t.SetCurveEnabled(n, s.CurveEnabled(n));
        t.SetCurveOffset(n, s.CurveOffset(n));
        t.SetCurveScale(n, s.CurveScale(n));
    }
    // The widths go by set number, whichever is the source. Set 1 is drawn after set 0, so its
    // thin line leaves the wider one visible beneath it where they overlap.
    m_Set[0]->m_Spes = 2;
    m_Set[1]->m_Spes = 1;
}

void clsGraph::SetScorrimento(bool bScorr)
{
    m_Set[0]->SetScorrimento(bScorr);
    m_Set[1]->SetScorrimento(bScorr);
}

void clsGraph::SetEventStrings(const QStringList& texts)
{
    m_Set[0]->SetEventStrings(texts);
    m_Set[1]->SetEventStrings(texts);
}

void clsGraph::SetBaseCurve(int16_t n)
{
    m_Set[0]->SetBaseCurve(n);
    m_Set[1]->SetBaseCurve(n);
}

void clsGraph::SaveIndexPoint()
{
    m_Set[0]->SaveIndexPoint();
    m_Set[1]->SaveIndexPoint();
}

void clsGraph::ResetIndexPoint()
{
    m_Set[0]->ResetIndexPoint();
    m_Set[1]->ResetIndexPoint();
}

// ---- Units of measure -------------------------------------------------------------------

void clsGraph::SetMUCombo(QComboBox* umCombo)
{
    if (m_UmCombo)
        disconnect(m_UmCombo, nullptr, this, nullptr);
    m_UmCombo = umCombo;
    if (!umCombo)
        return;
    {
        // Clearing a list changes its current index, which must not count as a choice; the blocker
        // ends with this scope, before the new connection is made.
        const QSignalBlocker block(umCombo);
        umCombo->clear();
    }
    connect(umCombo, &QComboBox::currentIndexChanged, this, &clsGraph::UmCombo_Click);
}

void clsGraph::SetMUName(int n, const QString& name)
{
    m_MU.at(static_cast<size_t>(n)).Name = name;
    if (m_UmCombo) {
        // Filling the list is not a choice of the user's.
        const QSignalBlocker block(m_UmCombo);
        // UmCombo_Click takes the list position as the unit number, so names should arrive in
        // ascending order from 0: unit 5 given to a list of two items lands at position 2.
        m_UmCombo->insertItem(std::min(n, static_cast<int>(m_UmCombo->count())), name);
    }
}

void clsGraph::SetMUNameExt(int n, const QString& name)
{
    m_MU.at(static_cast<size_t>(n)).NameExt = name;
    cLogo& y = Logo(m_LogoY);
    // The caption shown is that of the unit in use, not of n: naming unit 3 while m_YScale is 0
    // redraws the name of unit 0.
    y.SetCaption(m_MU.at(static_cast<size_t>(m_YScale)).NameExt);
    y.Draw();
}

void clsGraph::SetMUForm(int n, const QString& strForm, const QString& strUm)
{
    m_MU.at(static_cast<size_t>(n)).StrForm = strForm;
    m_MU.at(static_cast<size_t>(n)).StrUm = strUm;
}

void clsGraph::SetSxUm(int n)
{
    // The scale is set first because m_YScale then picks the caption, which falls back to Name
    // when NameExt is empty.
    SetYScale(n);
    const UnitaMisura& u = m_MU.at(static_cast<size_t>(m_YScale));
    cLogo& y = Logo(m_LogoY);
    y.SetCaption(u.NameExt.isEmpty() ? u.Name : u.NameExt);
    y.Draw();
    RefreshView();
}

// Unlike the left list, this one is not cleared: items already there stay, and SetDxMUName inserts
// among them.
void clsGraph::SetDxMUCombo(QComboBox* umCombo)
{
    if (m_YDxUmCombo)
        disconnect(m_YDxUmCombo, nullptr, this, nullptr);
    m_YDxUmCombo = umCombo;
    if (umCombo)
        connect(umCombo, &QComboBox::currentIndexChanged, this, &clsGraph::YDxUmCombo_Click);
    MUDxEnabled = true;
}

void clsGraph::SetDxMUName(int n, const QString& name)
{
    m_DxMU.at(static_cast<size_t>(n)).Name = name;
    if (m_YDxUmCombo) {
        const QSignalBlocker block(m_YDxUmCombo);
        m_YDxUmCombo->insertItem(std::min(n, static_cast<int>(m_YDxUmCombo->count())), name);
    }
}

void clsGraph::SetDxMUNameExt(int n, const QString& name)
{
    m_DxMU.at(static_cast<size_t>(n)).NameExt = name;
    cLogo& y2 = Logo(m_LogoY2);
    y2.SetCaption(m_DxMU.at(static_cast<size_t>(m_DxYScale)).NameExt);
    y2.Draw();
}

void clsGraph::SetDxMUForm(int n, const QString& strForm, const QString& strUm)
{
    m_DxMU.at(static_cast<size_t>(n)).StrForm = strForm;
    m_DxMU.at(static_cast<size_t>(n)).StrUm = strUm;
}

void clsGraph::SetXMUForm(int n, const QString& strForm, const QString& strUm)
{
    m_XMU.at(static_cast<size_t>(n)).StrForm = strForm;
    m_XMU.at(static_cast<size_t>(n)).StrUm = strUm;
}

void clsGraph::SetXMUNameExt(int n, const QString& name)
{
    m_XMU.at(static_cast<size_t>(n)).NameExt = name;
    cLogo& x = Logo(m_LogoX);
    x.SetCaption(name);
    x.Draw();
}

void clsGraph::UmCombo_Click()
{
    // Index -1 means that nothing is selected, as in an emptied list, and names no unit.
    if (m_UmCombo && m_UmCombo->currentIndex() >= 0)
        SetSxUm(m_UmCombo->currentIndex());
}

void clsGraph::YDxUmCombo_Click()
{
    if (!m_YDxUmCombo || m_YDxUmCombo->currentIndex() < 0)
        return;
    SetDxYScale(m_YDxUmCombo->currentIndex());
    const UnitaMisura& u = m_DxMU.at(static_cast<size_t>(m_DxYScale));
    cLogo& y2 = Logo(m_LogoY2);
    y2.SetCaption(u.NameExt.isEmpty() ? u.Name : u.NameExt);
    y2.Draw();
    RefreshView();
}

void clsGraph::RedrawCoordPicture()
{
    Logo(m_LogoX).Draw();
    Logo(m_LogoY).Draw();
    Logo(m_LogoY2).Draw();
}

void clsGraph::SetScaleTime(float sTime)
{
    // The X values of set 1 are rescaled by old over new: going from 10 to 5 passes a factor of 2.
    // Both scales must be positive, which also rules out dividing by zero. m_ScaleTime is stored
    // afterwards, since the ratio needs the old value.
    if (sTime > 0 && m_ScaleTime > 0 && sTime != m_ScaleTime && m_Set[1]->NumPunti() > 0)
        m_Set[1]->ScalaX(static_cast<double>(m_ScaleTime) / static_cast<double>(sTime));
    m_ScaleTime = sTime;
}
