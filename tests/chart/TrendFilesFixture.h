/*
 * Chained helpers append test records to one growing byte buffer; each record opens with 0xFFFF, a
 * type word and a serial from Seriale.
 */
#pragma once
#include "chart/HistoryFile.h"
#include "platform/diruv400.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <initializer_list>

// Builds device files word by word, low byte first.
struct Parole {
    QByteArray b;
    // Keeps only the low 16 bits: 0x1234 is stored as 34 12, and -1 as FF FF.
    Parole& w(int v)
    {
        b.append(static_cast<char>(v & 0xFF));
        b.append(static_cast<char>((v >> 8) & 0xFF));
        return *this;
    }
    Parole& ws(std::initializer_list<int> vs)
    {
        for (int v : vs)
            w(v);
        return *this;
    }
    Parole& byte(int v)
    {
        b.append(static_cast<char>(v));
        return *this;
    }
};

inline uint32_t Seriale(int d, int m, int y, int hh = 0, int mm = 0, int ss = 0)
{
    double s = 0;
    DT2DTSerial(d, m, y, hh, mm, ss, s);
    return static_cast<uint32_t>(s);
}

// A data record of a history file whose 18 words are base, base + 1, ...
inline Parole& Dati(Parole& p, uint32_t serial, int base = 0)
{
    // The serial's high word goes first, though each word is low byte first: 0x00012345 becomes 01
    // 00 45 23.
    p.ws({0xFFFF, 1, static_cast<int>(serial >> 16), static_cast<int>(serial & 0xFFFF)});
    for (int k = 0; k < HistoryFile::kParoleDati; ++k)
        p.w(base + k);
    return p;
}

// Unlike Dati's fixed length, the word count n is written ahead of the values fill, fill + 1, ...
inline Parole& Parametri(Parole& p, uint32_t serial, int n, int fill = 7)
{
    p.ws({0xFFFF, 2, static_cast<int>(serial >> 16), static_cast<int>(serial & 0xFFFF), n});
    for (int k = 0; k < n; ++k)
        p.w(fill + k);
    return p;
}
