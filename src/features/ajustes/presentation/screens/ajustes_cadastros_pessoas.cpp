/*
 * Chooses the sheet and the options for three of the registers and hands them to ligar. The
 * suppliers' and fishermen's sheets depend on other registers, payment methods and roles, which
 * their openers read from m_dados when a sheet is opened, so later changes to those lists are
 * seen. Openers hold the screen weakly and fall back to empty choices if it is gone.
 */
#include "features/ajustes/presentation/screens/ajustes_cadastros_ops.h"
#include "features/ajustes/presentation/sheets/comprador_sheet.h"
#include "features/ajustes/presentation/sheets/fornecedor_sheet.h"
#include "features/ajustes/presentation/sheets/pescador_sheet.h"

using namespace ajustes_logica;
using namespace cadastros_ops;

// Buyers, suppliers and fishermen: the registers whose records are people or firms.
bool AjustesCadastrosScreen::ligarPessoa(const QString& key, RegistroSection* s) {
    QPointer<AjustesCadastrosScreen> self(this);
    if (key == QLatin1String("compradores")) {
        ligar(s,
              opsDe(key, &AjustesDados::compradores, registros::compradores, sheetSimples<CompradorSheet>()));
    } else if (key == QLatin1String("fornecedores")) {
        // The sheet offers the active methods, plus the supplier's own one when it was deactivated.
        ligar(s, opsDe(key, &AjustesDados::fornecedores, registros::fornecedores,
                       [self](QWidget* c, std::optional<FornecedorItem> i, Gravacao<FornecedorItem> g) {
                           // A new record has no method of its own, so an empty one is passed and
                           // the list rests on the registered methods.
                           const QStringList formas =
                               self ? formasParaFornecedor(self->m_dados.pagamentos,
                                                           i ? i->formaPagamento : QString())
                                    : QStringList();
                           return abrirSheetGravando<FornecedorSheet>(c, std::move(g), std::move(i), formas);
                       }));
    } else if (key == QLatin1String("pescadores")) {
        auto o =
            opsDe(key, &AjustesDados::pescadores, registros::pescadores,
                  [self](QWidget* c, std::optional<PescadorItem> i, Gravacao<PescadorItem> g) {
                      return abrirSheetGravando<PescadorSheet>(
                          c, std::move(g), std::move(i), self ? self->m_dados.funcoes : QList<FuncaoItem>());
                  });
        // Set after opsDe, which leaves it off: toggles and deletes of fishermen show at once and
        // are undone on failure.
        o.otimista = true;
        // A fisherman answered with only his role's id shows the role's name.
        o.ajustar = [self](PescadorItem p) {
            if (self)
                p.funcao = funcaoExibicao(p, self->m_dados.funcoes);
            return p;
        };
        ligar(s, o);
    } else {
        // montar takes this as the sign to wire the section as expense categories.
        return false;
    }
    return true;
}
