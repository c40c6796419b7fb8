/*
 * Turns a difference into signed text, a tone and the tone's colour in a given theme.
 */
#include "features/viagens/presentation/widgets/conferencia_diferenca.h"

#include "design/tokens/app_colors.h"
#include "features/viagens/data/models/conferencia_item.h"

QString fmtDiferenca(double diferenca) {
    // Only the plus is added here, since fmtQtd writes the minus itself; zero therefore reads as
    // "+0".
    return (diferenca >= 0 ? QStringLiteral("+") : QString()) + fmtQtd(diferenca);
}

DiferencaTom tomDaDiferenca(double diferenca) {
    return diferenca == 0 ? DiferencaTom::Sucesso
                          : (diferenca > 0 ? DiferencaTom::Aviso : DiferencaTom::Perigo);
}

QColor corDaDiferenca(const AppColorsOf& c, DiferencaTom tom) {
    switch (tom) {
    case DiferencaTom::Sucesso:
        return c.success();
    case DiferencaTom::Aviso:
        return c.warning();
    case DiferencaTom::Perigo:
        break;
    }
    // Perigo leaves the switch to return here, so every path returns a colour.
    return c.danger();
}
