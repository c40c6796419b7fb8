/*
 * Asks for a category name in a small dialog and returns it trimmed, or nothing when the user
 * leaves. The action handler either accepts at once or passes the name to the caller's write and
 * locks the dialog until the answer comes. The coroutine waits in ask() all that time and reads
 * the name from the field after the dialog closes.
 */
#include "features/ajustes/presentation/sheets/categoria_dialog.h"

#include "shared/widgets/app_button.h"
#include "shared/widgets/app_dialog.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The category name dialog while its write runs: "Cancelar", Escape and a click outside are ignored, so the
// answer always reaches what was typed.
class CategoriaDialog final : public AppDialog {
public:
    using AppDialog::AppDialog;

    bool ocupado() const { return m_ocupado; }
    // Locks every way out together with the action button, so a second press cannot start another
    // write; passing false restores them all.
    void setOcupado(bool ocupado) {
        m_ocupado = ocupado;
        setBarrierDismisses(!ocupado);
        cancelButton()->setEnabled(!ocupado);
        actionButton()->setEnabled(!ocupado);
        actionButton()->setText(ocupado ? QStringLiteral("Salvando...") : QStringLiteral("Salvar"));
    }
    void reject() override {
        if (!m_ocupado)
            AppDialog::reject();
    }

private:
    bool m_ocupado = false;
};

} // namespace

QCoro::Task<std::optional<QString>> abrirCategoriaDialog(QWidget* context, std::optional<QString> nomeAtual,
                                                         Gravacao<QString> gravar) {
    // Held through a QPointer because the dialog can be destroyed while the coroutine is suspended
    // in ask().
    QPointer<CategoriaDialog> dialog = new CategoriaDialog(
        context, nomeAtual ? QStringLiteral("Editar categoria") : QStringLiteral("Nova categoria"),
        QStringLiteral("Salvar"));
    dialog->setObjectName(QStringLiteral("CategoriaDialog"));
    AppTextFieldOptions o = opcoesTexto(100);
    o.autofocus = true;
    auto* campo = new AppTextField(QStringLiteral("Nome da categoria"), o);
    campo->setObjectName(QStringLiteral("nome"));
    campo->setText(nomeAtual.value_or(QString()));
    dialog->bodyLayout()->addWidget(campo);
    QLabel* falha = linhaDeFalha();
    dialog->bodyLayout()->addWidget(falha);
    QPointer<CategoriaDialog> alvo = dialog;
    dialog->setActionHandler([alvo, campo, falha, gravar] {
        const QString nome = campo->text().trimmed();
        // A blank name is ignored silently: "   " trims to empty and the dialog stays open.
        if (!alvo || alvo->ocupado() || nome.isEmpty())
            return;
        if (!gravar) {
            alvo->accept();
            return;
        }
        // Stays open and busy until its own write answers: a failure shows in place, with the name kept.
        alvo->setOcupado(true);
        // A failure left from an earlier attempt is hidden before the new write starts.
        falha->hide();
        gravar(nome, [alvo, falha](std::optional<QString> erro) {
            // The answer may come after the dialog is gone, and `falha` is gone with it, so
            // nothing else is touched before this test.
            if (!alvo)
                return;
            // Unlocked in both outcomes, so that after a failure the user can correct the name,
            // try again or cancel.
            alvo->setOcupado(false);
            if (!erro) {
                alvo->accept();
                return;
            }
            falha->setText(*erro);
            falha->show();
        });
    });
    const DialogResult r = co_await dialog->ask();
    std::optional<QString> out;
    // `campo` belongs to the dialog, so it may be read only while the dialog still exists.
    if (dialog) {
        if (r == DialogResult::Confirmed)
            out = campo->text().trimmed();
        dialog->deleteLater();
    }
    co_return out;
}
