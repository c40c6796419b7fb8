#pragma once

#include "features/ajustes/presentation/ajustes_contexto.h"
#include "features/ajustes/presentation/sections/registro_list.h"

#include <QPointer>

// How one register of the settings screen is listed and written.
template <class R> struct OpsRegistro {
    QString chave; // the menu key, also the writes' lane
    QList<R> AjustesDados::*lista = nullptr;
    // Opens the sheet, which writes through the given write and stays open until it answers.
    std::function<QCoro::Task<std::optional<R>>(QWidget*, std::optional<R>, Gravacao<R>)> abrir;
    // Where it is saved (an update, or a create with the key when the record has no id) and deleted.
    const CadastroRegister* registro = nullptr;
    // Toggles and deletes change the row before the answer and put it back on failure.
    bool otimista = false;
    // What the screen keeps of an answer (none: the answer as it came).
    std::function<R(R)> ajustar;
};

// The plain registers: roles, fishermen, species, buyers, suppliers, payment methods and the
// variable-expense categories. Each is a list with a sheet per record.
class AjustesCadastrosScreen : public AjustesSubScreen {
public:
    using AjustesSubScreen::AjustesSubScreen;

    static bool ehCadastro(const QString& key);
    RegistroSection* montar(const QString& key);
    void render(const QString& key);

private:
    QList<RegistroLinha> linhasDe(const QString& key, bool editar, bool apagar) const;
    template <class R> void ligar(RegistroSection* secao, OpsRegistro<R> ops);
    template <class R>
    static QCoro::Task<> fluxoSheet(QPointer<AjustesCadastrosScreen> self, OpsRegistro<R> ops, int posicao);
    template <class R>
    void gravar(const OpsRegistro<R>& ops, std::optional<R> original, int posicao, R novo,
                FimGravacao fim = {});
    template <class R> void alternar(const OpsRegistro<R>& ops, int posicao);
    template <class R> void excluir(const OpsRegistro<R>& ops, int posicao);
    // Wires the registers of people and firms (in their own file); false for any other key.
    bool ligarPessoa(const QString& key, RegistroSection* s);
    void ligarCategorias(RegistroSection* secao);
    static QCoro::Task<> fluxoCategoria(QPointer<AjustesCadastrosScreen> self, int posicao);
    void gravarCategoria(std::optional<DespesaCategoriaItem> original, int posicao, QString nome, bool ativo,
                         FimGravacao fim = {});
    void excluirCategoria(int posicao);
};
