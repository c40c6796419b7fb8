#pragma once

#include "features/cadastros/data/acerto_config.h"
#include "features/cadastros/data/cadastro_items.h"
#include "features/cadastros/data/caixa_reserva_item.h"
#include "features/cadastros/data/despesa_fixa_item.h"
#include "features/cadastros/data/pescador_item.h"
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

// One field of a register's sheet: the record's text member it shows and sets. A text field with its
// typing options, or, with `escolhas`, a drop-down of those options. `inicial` replaces the member's value
// as the field opens; `dinheiro` opens a stored amount through the money mask.
template <class R> struct CampoSheet {
    QString nome;
    QString rotulo;
    QString R::*membro;
    AppTextFieldOptions opcoes = {};
    bool dinheiro = false;
    std::optional<QStringList> escolhas = std::nullopt;
    std::optional<QString> inicial = std::nullopt;
};

// What a register's sheet is: its object name, its titles for a new and an edited record, its fields in
// order, whether it has the active switch, and what "Salvar" settles beyond the fields.
template <class R> struct FormaSheet {
    QString objeto;
    QString tituloNovo;
    QString tituloEditar;
    QList<CampoSheet<R>> campos;
    bool comAtivo = true;
    std::function<void(R&, const AjusteSheet&)> completar = {};
};

// The sheet of one register's record, made from its FormaSheet. "Salvar" needs the field "nome"; the new
// record is the edited one (or a blank one) with every field's member set to its trimmed text or choice,
// the active flag from its switch, then `completar`.
template <class R> class RegistroSheet : public AjusteSheet {
public:
    using Resultado = R;
    // The sheet of the register's own FormaSheet (those of the registers that need no more to build it).
    RegistroSheet(QWidget* context, std::optional<R> item);
    std::optional<R> resultado() const { return m_resultado; }

protected:
    RegistroSheet(QWidget* context, const FormaSheet<R>& forma, const std::optional<R>& item);

private:
    std::optional<R> m_item, m_resultado;
};

// The register sheets. Each is its own class only so that a sheet can be found by its kind
// (findChild<CaixaSheet*>), which takes a class the meta-object compiler has seen; what each one shows
// and returns is its FormaSheet in ajustes_sheets.cpp.
// clang-format off
class PagamentoSheet : public RegistroSheet<PagamentoItem> { Q_OBJECT using RegistroSheet::RegistroSheet; };
class PeixeSheet : public RegistroSheet<PeixeItem> { Q_OBJECT using RegistroSheet::RegistroSheet; };
class CompradorSheet : public RegistroSheet<CompradorItem> { Q_OBJECT using RegistroSheet::RegistroSheet; };
class FuncaoSheet : public RegistroSheet<FuncaoItem> { Q_OBJECT using RegistroSheet::RegistroSheet; };
class CaixaSheet : public RegistroSheet<CaixaReservaItem> { Q_OBJECT using RegistroSheet::RegistroSheet; };
class DespesaSheet : public RegistroSheet<DespesaFixaItem> { Q_OBJECT using RegistroSheet::RegistroSheet; };
// clang-format on

class FornecedorSheet final : public RegistroSheet<FornecedorItem> {
    Q_OBJECT
public:
    // `formas`: the payment-method names offered; the supplier's own method is added when missing.
    FornecedorSheet(QWidget* context, std::optional<FornecedorItem> item, QStringList formas);
    QString forma() const { return escolha(QStringLiteral("forma")); }
};

class PescadorSheet final : public RegistroSheet<PescadorItem> {
    Q_OBJECT
public:
    PescadorSheet(QWidget* context, std::optional<PescadorItem> item, QList<FuncaoItem> funcoes);
    QString funcao() const { return escolha(QStringLiteral("funcao")); }
    // The role drop-down's choice: a blank salary takes the role's base salary.
    void selecionarFuncao(const QString& nome);

private:
    void escolheu(const QString& nome) override;

    QList<FuncaoItem> m_funcoes;
};

class AlocacaoSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = BarcoAlocacao;
    AlocacaoSheet(QWidget* context, QString barcoId, QList<PescadorItem> pescadores,
                  QList<FuncaoItem> funcoes);
    std::optional<BarcoAlocacao> resultado() const { return m_resultado; }
    void selecionarPescador(const QString& nome);
    void selecionarFuncao(const QString& nome);

private:
    QString m_barcoId;
    QList<PescadorItem> m_pescadores;
    QList<FuncaoItem> m_funcoes;
    QString m_pescador, m_pescadorId, m_funcao, m_funcaoId;
    std::optional<BarcoAlocacao> m_resultado;
};

// One band of the master's bonus; the trigger is a percentage of the goal under the metric "meta", else
// money.
class FaixaSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = AcertoFaixa;
    FaixaSheet(QWidget* context, QString metrica, std::optional<AcertoFaixa> faixa);
    std::optional<AcertoFaixa> resultado() const { return m_resultado; }

private:
    std::optional<AcertoFaixa> m_resultado;
};

// One receiver of the owner side: a user among those offered and a percentage (normalised by the opener).
class ReceptorSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = AcertoReceptor;
    ReceptorSheet(QWidget* context, QStringList usuarios);
    std::optional<AcertoReceptor> resultado() const { return m_resultado; }
    void selecionarUsuario(const QString& nome);

private:
    QString m_usuario;
    std::optional<AcertoReceptor> m_resultado;
};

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

// The name dialog of a variable-expense category: the trimmed name, or none. Opened with a write, "Salvar"
// hands the name over and the dialog stays open and busy until that write answers, as the sheets do.
QCoro::Task<std::optional<QString>> abrirCategoriaDialog(QWidget* context, std::optional<QString> nomeAtual,
                                                         Gravacao<QString> gravar = {});
