#pragma once

#include "shared/widgets/app_icons.h"

#include <QIcon>

class QColor;
class QPropertyAnimation;
class QString;
class QToolButton;
class QWidget;

// What the production and conference cards share.

// A flat button of a 20 px icon; the card sets the icon in its face's colours.
QToolButton* botaoIcone(const QString& nome, const QString& dica);

// The glyph in one colour, at the widget's pixel ratio.
QIcon iconeTingido(AppGlyph glyph, const QColor& cor, int tamanho, const QWidget* w);

// A rounded band with a 1 px border over the whole widget (from its paintEvent).
void pintarFaixa(QWidget* w, const QColor& fundo, const QColor& borda, qreal raio);

// Opens or closes `corpo` over 150 ms by its height. `animacao` is made on the first call, owned by `dono`;
// a call while one runs stops it first.
void animarAbertura(QPropertyAnimation*& animacao, QWidget* corpo, QWidget* dono, bool abrir);
