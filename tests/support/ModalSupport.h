#pragma once
#include "common/AttendiEventi.h"
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

// Closes a window as its close box does.
inline void ChiudiFinestra(QWidget* w)
{
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
    else
        w->close();
}

// Runs `f` each time window `w` appears, at that moment: what else the
// user had been shown by then, and in which order.
class AllaComparsa : public QObject {
public:
    AllaComparsa(QWidget* w, std::function<void()> f) : m_w(w), m_f(std::move(f)) { m_w->installEventFilter(this); }
    ~AllaComparsa() override
    {
        if (m_w)
            m_w->removeEventFilter(this);
    }
    AllaComparsa(const AllaComparsa&) = delete;
    AllaComparsa& operator=(const AllaComparsa&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            m_f();
        return false;
    }

private:
    QPointer<QWidget> m_w;
    std::function<void()> m_f;
};

// Plays the user's part in the modal windows the program opens while it
// lives: each time a window becomes the active modal one (a dialog run with
// exec(), a window shown application-modal), `act` runs with it, from the
// window's own event loop, as a person would answer it. The titles of the
// windows met are kept in order.
//
// A window answered once and shown again (the program keeps one instance of
// most dialogs) is answered again. A window that `act` leaves open for
// longer than `limiteMs` is closed here and the test fails, so that a wrong
// answer never leaves the test waiting forever in the dialog's loop.
class UtenteModale : public QObject {
public:
    explicit UtenteModale(std::function<void(QWidget*)> act, int limiteMs = 20000)
        : m_act(std::move(act)), m_limiteMs(limiteMs)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Guarda(); });
        m_timer.start();
    }
    ~UtenteModale() override
    {
        m_timer.stop();
        if (m_ultima)
            m_ultima->removeEventFilter(this);
    }
    UtenteModale(const UtenteModale&) = delete;
    UtenteModale& operator=(const UtenteModale&) = delete;

    QStringList Aperte; // titles of the modal windows met

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Hidden: the next showing is a new question.
        if (o == m_ultima && e->type() == QEvent::Hide) {
            o->removeEventFilter(this);
            m_ultima = nullptr;
        }
        return false;
    }

private:
    void Guarda()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (w == m_ultima) {
            if (m_risposta.elapsed() > m_limiteMs) {
                ADD_FAILURE() << "modal window left open: " << qPrintable(w->windowTitle());
                ChiudiFinestra(w);
                w->hide();
            }
            return; // still being answered
        }
        if (m_ultima)
            m_ultima->removeEventFilter(this);
        m_ultima = w;
        w->installEventFilter(this);
        m_risposta.start();
        Aperte << w->windowTitle();
        m_act(w);
    }

    std::function<void(QWidget*)> m_act;
    int m_limiteMs;
    QPointer<QWidget> m_ultima;
    QElapsedTimer m_risposta;
    QTimer m_timer;
};

// The answer for a window of type T: `act` gets it as such. Any other modal
// window fails the test and is closed, so that a wrong window never stands
// in for the expected one.
template <class T>
std::function<void(QWidget*)> Risponde(std::function<void(T&)> act)
{
    return [act = std::move(act)](QWidget* w) {
        auto* d = qobject_cast<T*>(w);
        if (!d) {
            ADD_FAILURE() << "unexpected modal window: " << qPrintable(w->windowTitle());
            ChiudiFinestra(w);
            return;
        }
        act(*d);
    };
}

// The answer of a user who looks at each modal window (`guarda` sees it as
// it opens) and closes it.
inline std::function<void(QWidget*)> GuardaEChiude(std::function<void(QWidget*)> guarda)
{
    return [guarda = std::move(guarda)](QWidget* w) {
        guarda(w);
        ChiudiFinestra(w);
    };
}

// The user's part in the program's file dialog: `nome` typed into its file
// name box and the dialog accepted, or, for an empty name, the dialog
// cancelled.
inline void ScriviNomeFile(QFileDialog& d, const QString& nome)
{
    if (nome.isEmpty()) {
        d.reject();
        return;
    }
    auto* campo = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!campo) {
        ADD_FAILURE() << "the file dialog has no name box";
        d.reject();
        return;
    }
    campo->setText(nome);
    static_cast<QDialog&>(d).accept(); // as the Save or Open button does
}

// The patterns of a file dialog's name filter: those in its parentheses
// ("Graph (*.txt *.dat)"), or the whole filter when it has none.
inline QStringList ModelliFiltro(const QString& filtro)
{
    QString modelli = filtro;
    const qsizetype apre = filtro.lastIndexOf(QLatin1Char('('));
    const qsizetype chiude = filtro.lastIndexOf(QLatin1Char(')'));
    if (apre >= 0 && chiude > apre)
        modelli = filtro.mid(apre + 1, chiude - apre - 1);
    return modelli.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// What a file dialog lists in the folder `cartella` once the user has chosen
// its name filter that contains `filtro` (such as "(*.txt)"): the names its
// list shows, read when `atteso` is among them and every file listed passes
// the filter the dialog has selected, or after a generous deadline. The
// dialog reads the folder in the background and applies a newly chosen
// filter on a later timer, so a list read as soon as `atteso` shows can
// still hold what the previous filter let through.
inline QStringList ElencoDialogo(QFileDialog& d, const QString& cartella, const QString& filtro,
                                 const QString& atteso)
{
    for (const QString& f : d.nameFilters())
        if (f.contains(filtro)) {
            d.selectNameFilter(f);
            break;
        }
    d.setDirectory(cartella);
    auto* vista = d.findChild<QListView*>(QStringLiteral("listView"));
    if (!vista) {
        ADD_FAILURE() << "the file dialog has no list";
        return {};
    }
    QList<QRegularExpression> modelli;
    for (const QString& m : ModelliFiltro(d.selectedNameFilter()))
        modelli << QRegularExpression(QRegularExpression::wildcardToRegularExpression(m),
                                      QRegularExpression::CaseInsensitiveOption);
    auto filtrato = [&](const QStringList& nomi) {
        for (const QString& nome : nomi) {
            if (QFileInfo(QDir(cartella).filePath(nome)).isDir())
                continue; // folders are listed whatever the filter
            bool passa = false;
            for (const QRegularExpression& m : modelli)
                passa = passa || m.match(nome).hasMatch();
            if (!passa)
                return false;
        }
        return true;
    };
    QStringList nomi;
    QElapsedTimer attesa;
    attesa.start();
    do {
        AttendiEventi(50);
        nomi.clear();
        const QAbstractItemModel* m = vista->model();
        for (int r = 0; r < m->rowCount(vista->rootIndex()); ++r)
            nomi << m->index(r, 0, vista->rootIndex()).data().toString();
    } while (!(nomi.contains(atteso) && filtrato(nomi)) && attesa.elapsed() < 10000);
    return nomi;
}

// The user who saves and then looks for the file again: in a save dialog
// types `digitato` (a name in `cartella`); in an open dialog reads what the
// dialog lists in `cartella` under its filter `filtro` (kept in `elenchi`),
// then picks `aperto`.
class UtenteSalvaERitrova {
public:
    UtenteSalvaERitrova(QString cartella, QString filtro)
        : m_cartella(std::move(cartella)), m_filtro(std::move(filtro)),
          m_utente(Risponde<QFileDialog>([this](QFileDialog& d) {
              if (d.acceptMode() == QFileDialog::AcceptSave) {
                  ScriviNomeFile(d, QDir(m_cartella).filePath(digitato));
                  return;
              }
              elenchi << ElencoDialogo(d, m_cartella, m_filtro, QFileInfo(aperto).fileName());
              ScriviNomeFile(d, aperto);
          }))
    {
    }

    QString digitato;          // what the user types in a save dialog
    QString aperto;            // and picks in an open dialog
    QList<QStringList> elenchi; // what each open dialog listed

private:
    QString m_cartella;
    QString m_filtro;
    UtenteModale m_utente;
};

// Answers each file dialog the program opens with the name `nome` gives
// then (see ScriviNomeFile), or with the next of a list; what each dialog
// showed is kept.
class UtenteFile {
public:
    explicit UtenteFile(std::function<QString()> nome)
        : m_nome(std::move(nome)),
          m_utente(Risponde<QFileDialog>([this](QFileDialog& d) {
              auto* campo = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
              Proposti << (campo ? campo->text() : QString());
              Filtri << d.selectedNameFilter();
              Salva << (d.acceptMode() == QFileDialog::AcceptSave);
              ScriviNomeFile(d, m_nome());
          }))
    {
    }
    explicit UtenteFile(QStringList nomi)
        : UtenteFile([this] { return m_nomi.isEmpty() ? QString() : m_nomi.takeFirst(); })
    {
        m_nomi = std::move(nomi);
    }
    // Names still to be typed: the dialogs that did not come.
    const QStringList& Restanti() const { return m_nomi; }

    QStringList Proposti; // the name each dialog proposed
    QStringList Filtri;   // the filter each dialog showed
    QList<bool> Salva;    // whether each was a save dialog

private:
    QStringList m_nomi;
    std::function<QString()> m_nome;
    UtenteModale m_utente;
};
