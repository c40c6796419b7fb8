#pragma once

#include "core/text_input/text_input_type.h"
#include "features/ajustes/presentation/sheets/ajuste_sheet.h"
#include "features/cadastros/data/decimal_text.h"
#include "features/cadastros/formatters/register_input_formatters.h"

#include <QList>

// One field of a register's sheet: the record's text member it shows and sets. A text field with its
// typing options, or, with `escolhas`, a drop-down of those options. `inicial` replaces the member's value
// as the field opens; `dinheiro` opens a stored amount through the money mask. `conferir` tells what the
// service would refuse in the trimmed text (empty: nothing), so "Salvar" shows it instead of sending.
template <class R> struct CampoSheet {
    QString nome;
    QString rotulo;
    QString R::*membro;
    AppTextFieldOptions opcoes = {};
    bool dinheiro = false;
    std::optional<QStringList> escolhas = std::nullopt;
    std::optional<QString> inicial = std::nullopt;
    std::function<QString(const QString&)> conferir = {};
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

// The sheet of one register's record, made from its FormaSheet. "Salvar" needs the field "nome" and every
// field's text its `conferir` accepts (the first refusal is shown in the sheet); the new record is the
// edited one (or a blank one) with every field's member set to its trimmed text or choice, the active flag
// from its switch, then `completar`.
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

// The description of a register that needs nothing but its record to build its sheet; each such register
// declares and defines its own beside its sheet.
template <class R> FormaSheet<R> formaSimples();

template <class R>
RegistroSheet<R>::RegistroSheet(QWidget* context, const FormaSheet<R>& forma, const std::optional<R>& item)
    : AjusteSheet(context, item ? forma.tituloEditar : forma.tituloNovo), m_item(item) {
    setObjectName(forma.objeto);
    const R atual = m_item.value_or(R{});
    for (const CampoSheet<R>& c : forma.campos) {
        const QString guardado = atual.*c.membro;
        const QString valor =
            c.inicial.value_or(c.dinheiro ? RealInputFormatter::format(guardado) : guardado);
        if (c.escolhas)
            addEscolha(c.nome, c.rotulo, *c.escolhas, valor);
        else
            addCampo(c.nome, c.rotulo, valor, c.opcoes);
    }
    if (forma.comAtivo)
        addAtivo(atual.ativo);
    addAcoes([this, forma] {
        if (aparado(campo(QStringLiteral("nome"))).isEmpty())
            return;
        for (const CampoSheet<R>& c : forma.campos) {
            if (!c.conferir || c.escolhas)
                continue;
            if (const QString problema = c.conferir(aparado(campo(c.nome))); !problema.isEmpty()) {
                recusar(problema);
                return;
            }
        }
        R r = m_item.value_or(R{});
        for (const CampoSheet<R>& c : forma.campos)
            r.*c.membro = c.escolhas ? escolha(c.nome) : aparado(campo(c.nome));
        if (forma.comAtivo)
            r.ativo = ativoMarcado();
        if (forma.completar)
            forma.completar(r, *this);
        m_resultado = r;
        concluir();
    });
}

template <class R>
RegistroSheet<R>::RegistroSheet(QWidget* context, std::optional<R> item)
    : RegistroSheet(context, formaSimples<R>(), item) {}

// The fields the register sheets share.
namespace campos_sheet {

template <class R>
CampoSheet<R> campoTexto(const char* nome, const char* rotulo, QString R::*membro, int max) {
    return {QString::fromUtf8(nome), QString::fromUtf8(rotulo), membro, opcoesTexto(max)};
}

// An amount, checked as the service checks it: `valor` names it in a refusal ("O salário base").
template <class R>
CampoSheet<R> dinheiro(const char* nome, const char* rotulo, QString R::*membro, const char* valor,
                       RegraValorAjuste regra, bool decimalKeyboard = false) {
    CampoSheet<R> c{QString::fromUtf8(nome), QString::fromUtf8(rotulo), membro,
                    opcoesDinheiro(decimalKeyboard), true};
    c.conferir = [chamado = QString::fromUtf8(valor), regra](const QString& texto) {
        return problemaDoValorAjuste(texto, chamado, regra);
    };
    return c;
}

// Buyers and suppliers are reached the same way.
template <class R> QList<CampoSheet<R>> camposDeContato() {
    AppTextFieldOptions mail = opcoesTexto(100, TextCapitalization::None);
    mail.keyboardType = TextInputType::emailAddress();
    return {campoTexto<R>("nome", "Nome", &R::nome, 120),
            {QStringLiteral("doc"), QStringLiteral("CPF / CNPJ"), &R::doc, opcoesDocumento()},
            {QStringLiteral("tel"), QStringLiteral("Telefone"), &R::tel, opcoesTelefone()},
            {QStringLiteral("email"), QStringLiteral("E-mail"), &R::email, mail},
            campoTexto<R>("cidade", "Cidade/UF", &R::cidade, 50)};
}

} // namespace campos_sheet
