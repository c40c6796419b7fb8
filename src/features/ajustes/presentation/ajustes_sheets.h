#pragma once

#include "features/ajustes/data/acerto_config.h"
#include "features/ajustes/data/cadastro_items.h"
#include "features/ajustes/data/caixa_reserva_item.h"
#include "features/ajustes/data/despesa_fixa_item.h"
#include "features/ajustes/data/pescador_item.h"
#include "shared/widgets/app_sheet.h"
#include "shared/widgets/app_text_field.h"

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

protected:
    AppTextField* addCampo(const QString& nome, const QString& label, const QString& valor,
                           AppTextFieldOptions opcoes = {});
    // A caption and a drop-down of the options; a value that is not among them shows "Selecione...".
    QComboBox* addDropdown(const QString& nome, const QString& legenda, const QStringList& opcoes,
                           const QString& valor, std::function<void(const QString&)> mudou);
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
    bool m_ocupado = false;
    QString m_textoSalvar;
};

// Puts a stored text into a field as it came: masks act only on typing.
void definirTextoComoVeio(AppTextField* campo, const QString& texto);

// Money, shares and masks as the sheets type them.
AppTextFieldOptions opcoesTexto(int maxLength, TextCapitalization cap = TextCapitalization::Sentences);
AppTextFieldOptions opcoesDinheiro(bool decimalKeyboard = false);
AppTextFieldOptions opcoesDocumento();
AppTextFieldOptions opcoesTelefone();

class PagamentoSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = PagamentoItem;
    PagamentoSheet(QWidget* context, std::optional<PagamentoItem> item);
    std::optional<PagamentoItem> resultado() const { return m_resultado; }

private:
    std::optional<PagamentoItem> m_item, m_resultado;
};

class PeixeSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = PeixeItem;
    PeixeSheet(QWidget* context, std::optional<PeixeItem> item);
    std::optional<PeixeItem> resultado() const { return m_resultado; }

private:
    std::optional<PeixeItem> m_item, m_resultado;
};

class CompradorSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = CompradorItem;
    CompradorSheet(QWidget* context, std::optional<CompradorItem> item);
    std::optional<CompradorItem> resultado() const { return m_resultado; }

private:
    std::optional<CompradorItem> m_item, m_resultado;
};

class FornecedorSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = FornecedorItem;
    // `formas`: the payment-method names offered; the supplier's own method is added when missing.
    FornecedorSheet(QWidget* context, std::optional<FornecedorItem> item, QStringList formas);
    std::optional<FornecedorItem> resultado() const { return m_resultado; }
    QString forma() const { return m_forma; }

private:
    std::optional<FornecedorItem> m_item, m_resultado;
    QString m_forma;
};

class FuncaoSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = FuncaoItem;
    FuncaoSheet(QWidget* context, std::optional<FuncaoItem> item);
    std::optional<FuncaoItem> resultado() const { return m_resultado; }

private:
    std::optional<FuncaoItem> m_item, m_resultado;
};

class PescadorSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = PescadorItem;
    PescadorSheet(QWidget* context, std::optional<PescadorItem> item, QList<FuncaoItem> funcoes);
    std::optional<PescadorItem> resultado() const { return m_resultado; }
    QString funcao() const { return m_funcao; }
    // The role drop-down's choice: a blank salary takes the role's base salary.
    void selecionarFuncao(const QString& nome);

private:
    std::optional<FuncaoItem> funcaoSelecionada() const;

    std::optional<PescadorItem> m_item, m_resultado;
    QList<FuncaoItem> m_funcoes;
    QString m_funcao;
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

class CaixaSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = CaixaReservaItem;
    CaixaSheet(QWidget* context, std::optional<CaixaReservaItem> item);
    std::optional<CaixaReservaItem> resultado() const { return m_resultado; }

private:
    std::optional<CaixaReservaItem> m_item, m_resultado;
    QString m_tipo;
};

class DespesaSheet final : public AjusteSheet {
    Q_OBJECT
public:
    using Resultado = DespesaFixaItem;
    DespesaSheet(QWidget* context, std::optional<DespesaFixaItem> item);
    std::optional<DespesaFixaItem> resultado() const { return m_resultado; }

private:
    std::optional<DespesaFixaItem> m_item, m_resultado;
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

// Shows a sheet for the context and waits: the record it closed with, or none.
template <class S, class... A>
QCoro::Task<std::optional<typename S::Resultado>> abrirSheet(QWidget* context, A... args) {
    QPointer<S> sheet = new S(context, std::move(args)...);
    const DialogResult r = co_await sheet->ask();
    std::optional<typename S::Resultado> out;
    if (sheet) {
        if (r == DialogResult::Confirmed)
            out = sheet->resultado();
        sheet->deleteLater();
    }
    co_return out;
}

// Shows a sheet that writes its record through `gravar` and waits until it closes: the record written, or
// none when the user left it.
template <class S, class... A>
QCoro::Task<std::optional<typename S::Resultado>>
abrirSheetGravando(QWidget* context, Gravacao<typename S::Resultado> gravar, A... args) {
    QPointer<S> sheet = new S(context, std::move(args)...);
    QPointer<S> alvo = sheet;
    sheet->setGravacao([alvo, gravar](FimGravacao fim) {
        if (alvo && alvo->resultado())
            gravar(*alvo->resultado(), std::move(fim));
    });
    const DialogResult r = co_await sheet->ask();
    std::optional<typename S::Resultado> out;
    if (sheet) {
        if (r == DialogResult::Confirmed)
            out = sheet->resultado();
        sheet->deleteLater();
    }
    co_return out;
}

// The name dialog of a variable-expense category: the trimmed name, or none. Opened with a write, "Salvar"
// hands the name over and the dialog stays open and busy until that write answers, as the sheets do.
QCoro::Task<std::optional<QString>> abrirCategoriaDialog(QWidget* context, std::optional<QString> nomeAtual,
                                                         Gravacao<QString> gravar = {});
