#pragma once

#include <QColor>
#include <QString>

class AppColorsOf;

// How a counted total stands against the produced one: even, above (a warning) or below (danger).
enum class DiferencaTom { Sucesso, Aviso, Perigo };

// "+4 un" for a difference of zero or more, "-4 un" below zero.
QString fmtDiferenca(double diferenca);
DiferencaTom tomDaDiferenca(double diferenca);
QColor corDaDiferenca(const AppColorsOf& c, DiferencaTom tom);
