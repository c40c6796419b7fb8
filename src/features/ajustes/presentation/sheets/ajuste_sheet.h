#pragma once

#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_text_field.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class AppButtonGroup;
class AppSwitch;
class QComboBox;
class QLabel;

// How a sheet's record is written: the opener sends it and calls `fim` once its own write answered, with
// nothing on success or the text to show in the sheet on failure (a refusal of the service, a value the
// client refuses before sending).
using FimGravacao = std::function<void(std::optional<QString> falha)>;
template <class R> using Gravacao = std::function<void(R novo, FimGravacao fim)>;

// The editing sheets of the settings registers. A sheet never calls the service: "Salvar" with the required
// values makes a new record (every field it does not show copied from the edited one, typed texts trimmed,
// money as the masked text) and, opened with a write, hands it over and stays open and busy until that
// write answers: a success closes it, a failure shows its text above the buttons and keeps what was typed.
// "Cancelar", Escape or a click outside close it with nothing, except while its write runs. A missing
// required value keeps it open and silent.
class AjusteSheet : public AppSheet {
    Q_OBJECT
public:
    AjusteSheet(QWidget* context, const QString& title);

    // The write "Salvar" hands the record to (none: the sheet closes with the record).
    void setGravacao(std::function<void(FimGravacao)> gravar) { m_gravar = std::move(gravar); }
    bool ocupado() const { return m_ocupado; }
    // The failure shown in the sheet (empty: none).
    QString falha() const;
    void reject() override;

    AppButtonGroup* acoes() const { return m_acoes; }
    AppSwitch* ativo() const { return m_ativo; }
    // The field or drop-down with that object name (tests and the openers' callers).
    AppTextField* campo(const QString& nome) const;
    QComboBox* dropdown(const QString& nome) const;
    // What the drop-down of that name holds: the value it opened with until the user picks another (a value
    // outside its options stays, shown as "Selecione...").
    QString escolha(const QString& nome) const { return m_escolhas.value(nome); }

protected:
    AppTextField* addCampo(const QString& nome, const QString& label, const QString& valor,
                           AppTextFieldOptions opcoes = {});
    // A caption and a drop-down of the options; a value that is not among them shows "Selecione...".
    QComboBox* addDropdown(const QString& nome, const QString& legenda, const QStringList& opcoes,
                           const QString& valor, std::function<void(const QString&)> mudou);
    // A drop-down whose choice the sheet keeps (escolha()); escolheu() follows each pick of the user.
    QComboBox* addEscolha(const QString& nome, const QString& legenda, const QStringList& opcoes,
                          const QString& valor);
    virtual void escolheu(const QString& nome) { Q_UNUSED(nome); }
    // Picks `valor` in the drop-down of that name as the user would, without escolheu().
    void escolher(const QString& nome, const QString& valor);
    void addAtivo(bool ativo);
    // The "Cancelar" / "Salvar" row; `salvar` closes the sheet through concluir() when the values are there.
    void addAcoes(std::function<void()> salvar);
    bool ativoMarcado() const;
    void concluir();
    // The field's text without the blanks around it (none: empty).
    static QString aparado(AppTextField* campo);
    // "Salvar" refused a value before sending: the sheet stays open and says why above its buttons.
    void recusar(const QString& motivo) { mostrarFalha(motivo); }

private:
    void setOcupado(bool ocupado);
    void mostrarFalha(const QString& texto);

    AppSwitch* m_ativo = nullptr;
    AppButtonGroup* m_acoes = nullptr;
    QLabel* m_falha = nullptr;
    std::function<void(FimGravacao)> m_gravar;
    QHash<QString, QString> m_escolhas;
    bool m_ocupado = false;
    QString m_textoSalvar;
};

// The failure line of a form: hidden until a failure shows, in the danger colour of the face `face` is shown
// in (the line's own when none).
QLabel* linhaDeFalha(QWidget* face = nullptr);

// Puts a stored text into a field as it came: masks act only on typing.
void definirTextoComoVeio(AppTextField* campo, const QString& texto);

// Money, shares and masks as the sheets type them.
AppTextFieldOptions opcoesTexto(int maxLength, TextCapitalization cap = TextCapitalization::Sentences);
AppTextFieldOptions opcoesDinheiro(bool decimalKeyboard = false);
AppTextFieldOptions opcoesDocumento();
AppTextFieldOptions opcoesTelefone();

// Shows a sheet that writes its record through `gravar` and waits until it closes: the record written, or
// none when the user left it. Without `gravar` the sheet closes with its record at "Salvar".
template <class S, class... A>
QCoro::Task<std::optional<typename S::Resultado>>
abrirSheetGravando(QWidget* context, Gravacao<typename S::Resultado> gravar, A... args) {
    QPointer<S> sheet = new S(context, std::move(args)...);
    if (gravar) {
        QPointer<S> alvo = sheet;
        sheet->setGravacao([alvo, gravar](FimGravacao fim) {
            if (alvo && alvo->resultado())
                gravar(*alvo->resultado(), std::move(fim));
        });
    }
    const DialogResult r = co_await sheet->ask();
    std::optional<typename S::Resultado> out;
    if (sheet) {
        if (r == DialogResult::Confirmed)
            out = sheet->resultado();
        sheet->deleteLater();
    }
    co_return out;
}

// Shows a sheet for the context and waits: the record it closed with, or none.
template <class S, class... A>
QCoro::Task<std::optional<typename S::Resultado>> abrirSheet(QWidget* context, A... args) {
    return abrirSheetGravando<S>(context, {}, std::move(args)...);
}
