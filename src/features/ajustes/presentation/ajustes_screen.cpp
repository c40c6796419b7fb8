#include "features/ajustes/presentation/ajustes_screen.h"

#include "core/auth/session_providers.h"
#include "core/reporting/error_reporter.h"
#include "core/state/provider.h"
#include "core/text_input/text_input_type.h"
#include "design/tokens/app_colors.h"
#include "design/tokens/app_face.h"
#include "design/tokens/theme_context.h"
#include "features/ajustes/data/ajustes_registros_providers.h"
#include "features/ajustes/data/ajustes_repository.h"
#include "features/ajustes/data/cadastros_event.h"
#include "features/ajustes/formatters/register_input_formatters.h"
#include "features/ajustes/presentation/ajustes_sheets.h"
#include "features/ajustes/presentation/ajustes_widgets.h"
#include "features/ajustes/presentation/barco_cadastro_page.h"
#include "features/ajustes/presentation/integracao_secao.h"
#include "features/barcos/data/barcos_providers.h"
#include "shared/widgets/app_button.h"
#include "shared/widgets/app_card.h"
#include "shared/widgets/app_error_state.h"
#include "shared/widgets/app_icons.h"
#include "shared/widgets/app_mutation.h"
#include "shared/widgets/app_page_scaffold.h"
#include "shared/widgets/app_snackbar.h"
#include "shared/widgets/app_spinner.h"
#include "shared/widgets/app_text_field.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace ajustes_logica;

namespace {

constexpr int kMenuLargura = 1600;
constexpr int kPaginaLargura = 900;

template <class R> QString intencao(const QString& chave, const R& item) {
    return chave + QLatin1Char(':') +
           QString::fromUtf8(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact));
}

// Resizes of the menu's grid area rebuild the grid when its column count changes.
class ResizeWatcher final : public QObject {
public:
    ResizeWatcher(QWidget* w, std::function<void()> f) : QObject(w), m_f(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            m_f();
        return false;
    }

private:
    std::function<void()> m_f;
};

// The reads each page rests on: when one failed, the page shows that failure instead of a form or a list
// that would claim to be what is stored.
QStringList leiturasDaPagina(const QString& key) {
    static const QHash<QString, QStringList> leituras{
        {QStringLiteral("administracao"), {QStringLiteral("conta")}},
        {QStringLiteral("barcos"), {QStringLiteral("barcos")}},
        {QStringLiteral("perfil"), {QStringLiteral("perfis")}},
        // A profile's map that could not be read is the editor's own: it takes no edit on it.
        {QStringLiteral("permissoes"), {QStringLiteral("perfis")}},
        {QStringLiteral("usuarios"), {QStringLiteral("usuarios"), QStringLiteral("perfis")}},
        {QStringLiteral("funcoes"), {QStringLiteral("funcoes")}},
        {QStringLiteral("pescadores"), {QStringLiteral("pescadores"), QStringLiteral("funcoes")}},
        {QStringLiteral("barcosAdm"),
         {QStringLiteral("alocacoes"), QStringLiteral("barcos"), QStringLiteral("pescadores"),
          QStringLiteral("funcoes")}},
        {QStringLiteral("peixes"), {QStringLiteral("peixes")}},
        {QStringLiteral("compradores"), {QStringLiteral("compradores")}},
        {QStringLiteral("fornecedores"), {QStringLiteral("fornecedores")}},
        {QStringLiteral("despesasFixas"),
         {QStringLiteral("fixas"), QStringLiteral("barcos"), QStringLiteral("fornecedores")}},
        {QStringLiteral("despesasVariaveis"), {QStringLiteral("categorias")}},
        {QStringLiteral("pagamentos"), {QStringLiteral("pagamentos")}},
        {QStringLiteral("acertos"), {QStringLiteral("acertoConfig"), QStringLiteral("barcos")}},
        {QStringLiteral("caixa"), {QStringLiteral("caixas"), QStringLiteral("barcos")}},
    };
    return leituras.value(key);
}

} // namespace

AjustesScreen::AjustesScreen(ProviderContainer& container, Router& router, QWidget* parent)
    : QWidget(parent), m_container(container), m_router(router) {
    setObjectName(QStringLiteral("AjustesScreen"));
    m_repo = container.read(ajustesRegistrosRepositoryProvider);
    m_barcoRepo = container.read(barcoRepositoryProvider);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    outer->addWidget(m_stack);

    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("carregando"));
    auto* ll = new QVBoxLayout(m_loading);
    ll->addStretch();
    ll->addWidget(new AppSpinner, 0, Qt::AlignCenter);
    ll->addStretch();
    m_stack->addWidget(m_loading);

    m_empresaMut = new AppMutation(
        this, AppMutation::Messages{AppMutation::successStyle(), AppMutation::failureStyle(), false});

    iniciarAcessos();
    m_consumer = new Consumer(container, this, [this] { onAcesso(); });
    m_consumer->rebuildNow();
    carregar(QPointer<AjustesScreen>(this), m_repo, m_barcoRepo);
}

AjustesScreen::~AjustesScreen() = default;

QCoro::Task<> AjustesScreen::carregar(QPointer<AjustesScreen> self,
                                      std::shared_ptr<AjustesRegistrosRepository> repo,
                                      std::shared_ptr<BarcoRepository> barcoRepo) {
    AjustesDados dados = co_await carregarAjustes(std::move(repo), std::move(barcoRepo));
    if (self)
        self->aplicar(std::move(dados));
}

void AjustesScreen::aplicar(AjustesDados dados) {
    try {
        const bool primeira = !m_menu;
        m_dados = std::move(dados);
        m_empresaSnapshot = m_dados.conta;
        m_carregando = false;
        montarMenu();
        // A new account opens its company form ready for typing; one whose data could not be read has no
        // form.
        if (primeira || m_paginasComFalha.contains(QStringLiteral("administracao")))
            m_editandoEmpresa =
                !falhaDaPagina(QStringLiteral("administracao")) && m_dados.conta.nome.trimmed().isEmpty();
        if (primeira) {
            m_stack->setCurrentWidget(m_menu);
        } else {
            montarGrade();
            renderTodas();
        }
        reconstruirPaginasComFalha();
        aplicarAcessos();
        for (const QString& erro : m_dados.erros)
            mostrarErro(erro);
    } catch (...) {
        m_carregando = false;
        m_stack->setCurrentWidget(m_menu ? static_cast<QWidget*>(m_menu) : m_loading);
        mostrarErro(semPrefixo(exceptionText(std::current_exception())));
    }
    Q_EMIT carregado();
}

void AjustesScreen::onAcesso() {
    Acesso a;
    const auto& papel = m_consumer->watch(currentPapelProvider);
    if (papel.hasValue() && papel.value())
        a.papel = *papel.value();
    const auto& mapa = m_consumer->watch(minhasPermissoesProvider);
    if (mapa.hasValue() && !mapa.isLoading() && !mapa.hasError())
        a.permissoes = mapa.value();
    m_acesso = a;
    if (m_carregando)
        return;
    montarGrade();
    renderTodas();
    if (m_secao == QLatin1String("integracao") && !ajustes_menu::podeVerIntegracao(m_acesso.papel))
        abrirSecao(m_secao); // the page loses its body
}

std::optional<QString> AjustesScreen::falhaDaPagina(const QString& key) const {
    for (const QString& leitura : leiturasDaPagina(key))
        if (m_dados.falhas.contains(leitura))
            return m_dados.falhas.value(leitura);
    return std::nullopt;
}

void AjustesScreen::recarregar() {
    if (m_recarregando)
        return;
    m_recarregando = true;
    for (const QString& key : std::as_const(m_paginasComFalha))
        if (QWidget* pagina = m_paginas.value(key))
            for (AppErrorState* e : pagina->findChildren<AppErrorState*>())
                if (e->retryButton())
                    e->retryButton()->setEnabled(false);
    recarregarFluxo(QPointer<AjustesScreen>(this), m_repo, m_barcoRepo);
}

QCoro::Task<> AjustesScreen::recarregarFluxo(QPointer<AjustesScreen> self,
                                             std::shared_ptr<AjustesRegistrosRepository> repo,
                                             std::shared_ptr<BarcoRepository> barcoRepo) {
    AjustesDados dados = co_await carregarAjustes(std::move(repo), std::move(barcoRepo));
    if (!self)
        co_return;
    self->m_recarregando = false;
    self->aplicar(std::move(dados));
}

void AjustesScreen::reconstruirPaginasComFalha() {
    // Only the pages that showed a failure are built again: the others keep what is being typed in them.
    const QSet<QString> comFalha = m_paginasComFalha;
    for (const QString& key : comFalha) {
        QWidget* pagina = m_paginas.take(key);
        m_paginasComFalha.remove(key);
        if (!pagina)
            continue;
        const bool aberta = m_stack->currentWidget() == pagina;
        m_stack->removeWidget(pagina);
        pagina->hide();
        pagina->deleteLater();
        m_registros.remove(key);
        if (aberta)
            abrirSecao(key);
    }
}

void AjustesScreen::mostrarErro(const QString& texto) {
    SnackbarOptions o;
    o.isError = true;
    AppSnackbar::show(this, semPrefixo(texto), o);
}

void AjustesScreen::falhou(const QString& texto, const FimGravacao& fim) {
    // An open sheet shows its own write's failure in place, beside what was typed.
    if (fim)
        fim(semPrefixo(texto));
    else
        mostrarErro(texto);
}

void AjustesScreen::invalidarCadastros(const QString& barcoId) {
    m_container.raise(cadastrosAlterados, barcoId.isEmpty() ? std::nullopt : std::optional<QString>(barcoId));
}

AppMutation* AjustesScreen::mutacao(const QString& chave) {
    // One lane per register: its writes go out one after another, in the order the user made them.
    AppMutation*& m = m_mutacoes[chave];
    if (!m)
        m = new AppMutation(
            this, AppMutation::Messages{AppMutation::successStyle(), AppMutation::failureStyle(), false,
                                        AppMutation::WhileBusy::Queue,
                                        QStringLiteral("Não foi possível salvar. Tente novamente.")});
    return m;
}

// --- Menu
// ------------------------------------------------------------------------------------------------------

void AjustesScreen::montarMenu() {
    if (m_menu)
        return;
    m_menu = new AppPageScaffold(kMenuLargura);
    m_menu->setObjectName(QStringLiteral("menu"));
    AppPageTopBarOptions top;
    top.title = QStringLiteral("Ajustes");
    top.subtitle = QStringLiteral("Cadastros, permissões e regras");
    top.chipText = QStringLiteral("Todos ▾");
    m_menu->useAppTopBar(m_container, m_router, top);
    m_menu->useAppBottomNav(m_container, m_router, QStringLiteral("ajustes"));
    m_menu->setTitle(QStringLiteral("Ajustes"));
    m_menu->setSubtitle(QStringLiteral("Cadastros, permissões e regras"));

    m_busca = new QLineEdit;
    m_busca->setObjectName(QStringLiteral("busca"));
    m_busca->setPlaceholderText(QStringLiteral("Buscar configuração..."));
    m_busca->setInputMethodHints(inputMethodHintsFor(TextInputType::text()));
    m_busca->addAction(appIcon(AppGlyph::Search), QLineEdit::LeadingPosition);
    m_busca->setClearButtonEnabled(true);
    const AppColorsOf c = AppColorsCtx::col(this);
    m_busca->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 12px;"
                       " padding: 10px 12px; color: %3; }")
            .arg(c.surfaceRaised().name(), c.divider().name(), c.textPrimary().name()));
    connect(m_busca, &QLineEdit::textChanged, this, &AjustesScreen::setBusca);
    m_menu->addSection(m_busca);
    m_menu->addSpacing(16);

    auto* vazio = new QLabel(QStringLiteral("Nenhum ajuste encontrado."));
    vazio->setObjectName(QStringLiteral("menuVazio"));
    vazio->setAlignment(Qt::AlignCenter);
    vazio->setStyleSheet(QStringLiteral("color: %1; padding: 24px;").arg(c.textSecondary().name()));
    m_menuVazio = vazio;
    m_menu->addSection(vazio);

    m_grade = new QWidget;
    m_grade->setObjectName(QStringLiteral("grade"));
    m_gradeLayout = new QGridLayout(m_grade);
    m_gradeLayout->setContentsMargins(0, 0, 0, 0);
    m_menu->addSection(m_grade);
    m_menu->addStretch();
    new ResizeWatcher(m_grade, [this] {
        // Only a change of width matters: the narrow cards keep their width-to-height ratio.
        if (m_grade->width() == m_gradeLargura)
            return;
        QTimer::singleShot(0, this, [this] {
            if (m_grade->width() != m_gradeLargura)
                montarGrade();
        });
    });
    m_stack->addWidget(m_menu);
    montarGrade();
}

void AjustesScreen::setBusca(const QString& texto) {
    m_buscaTexto = texto;
    if (m_busca && m_busca->text() != texto)
        m_busca->setText(texto);
    montarGrade();
}

QList<AjusteMenuCard*> AjustesScreen::menuCards() const {
    QList<AjusteMenuCard*> out;
    if (!m_gradeLayout)
        return out;
    for (int i = 0; i < m_gradeLayout->count(); ++i)
        if (auto* card = qobject_cast<AjusteMenuCard*>(m_gradeLayout->itemAt(i)->widget()))
            out.append(card);
    return out;
}

void AjustesScreen::montarGrade() {
    if (!m_gradeLayout)
        return;
    while (QLayoutItem* it = m_gradeLayout->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->setParent(nullptr); // gone from the screen at once; deleted after the running event
            w->deleteLater();
        }
        delete it;
    }
    const QList<AjusteMenuItem> itens =
        ajustes_menu::visiveis(m_buscaTexto, ajustes_menu::podeVerIntegracao(m_acesso.papel));
    m_menuVazio->setVisible(itens.isEmpty());
    m_grade->setVisible(!itens.isEmpty());
    m_menuLargo = AppColorsCtx::windowWidth(this) >= ajustes_menu::kLarguraLarga;
    m_gradeLargura = m_grade->width();
    const int largura = std::max(m_grade->width(), 1);
    m_colunas = m_menuLargo ? ajustes_menu::colunasLargas(largura) : ajustes_menu::colunasEstreitas(largura);
    m_gradeLayout->setHorizontalSpacing(ajustes_menu::kEspaco);
    m_gradeLayout->setVerticalSpacing(m_menuLargo ? 12 : ajustes_menu::kEspaco);
    for (int c = 0; c < 3; ++c)
        m_gradeLayout->setColumnStretch(c, c < m_colunas ? 1 : 0);

    const auto contagem = [this](const QString& key) -> std::optional<QString> {
        qsizetype n = 0;
        if (key == QLatin1String("barcos"))
            n = m_dados.barcos.size();
        else if (key == QLatin1String("perfil"))
            n = m_dados.perfis.size();
        else if (key == QLatin1String("usuarios"))
            n = m_dados.usuarios.size();
        else if (key == QLatin1String("funcoes"))
            n = m_dados.funcoes.size();
        else if (key == QLatin1String("pescadores"))
            n = m_dados.pescadores.size();
        else if (key == QLatin1String("peixes"))
            n = m_dados.peixes.size();
        else if (key == QLatin1String("compradores"))
            n = m_dados.compradores.size();
        else if (key == QLatin1String("fornecedores"))
            n = m_dados.fornecedores.size();
        else if (key == QLatin1String("pagamentos"))
            n = m_dados.pagamentos.size();
        if (n == 0)
            return std::nullopt;
        return QString::number(n);
    };

    const double razao = m_colunas == 2 ? 1.9 : 3.4;
    const int cardLargura = (largura - ajustes_menu::kEspaco * (m_colunas - 1)) / m_colunas;
    for (int i = 0; i < itens.size(); ++i) {
        auto* card = new AjusteMenuCard(itens[i], m_menuLargo, contagem(itens[i].key));
        connect(card, &AjusteMenuCard::clicked, this, &AjustesScreen::abrirSecao);
        if (!m_menuLargo)
            card->setFixedHeight(std::max(48, int(cardLargura / razao)));
        m_gradeLayout->addWidget(card, i / m_colunas, i % m_colunas);
    }
    if (m_menuLargo) {
        // Each row is as tall as its tallest card.
        const QList<AjusteMenuCard*> cards = menuCards();
        for (int r = 0; r * m_colunas < cards.size(); ++r) {
            int altura = 0;
            for (int c = 0; c < m_colunas && r * m_colunas + c < cards.size(); ++c)
                altura = std::max(altura, cards.at(r * m_colunas + c)->sizeHint().height());
            for (int c = 0; c < m_colunas && r * m_colunas + c < cards.size(); ++c)
                cards.at(r * m_colunas + c)->setFixedHeight(altura);
        }
        // A short last row keeps its cells' width.
        const int resto = int(itens.size()) % m_colunas;
        if (resto)
            for (int c = resto; c < m_colunas; ++c)
                m_gradeLayout->addWidget(new QWidget, int(itens.size()) / m_colunas, c);
    }
}

// --- Inner pages
// -------------------------------------------------------------------------------------------------

void AjustesScreen::abrirSecao(const QString& key) {
    const std::optional<AjusteMenuItem> item = ajustes_menu::item(key);
    if (!item) {
        // A key no item has: back to the menu after this frame.
        m_secao = key;
        QTimer::singleShot(0, this, [this] { voltarAoMenu(); });
        return;
    }
    m_secao = key;
    QWidget* pagina = m_paginas.value(key);
    const bool semCorpo =
        key == QLatin1String("integracao") && !ajustes_menu::podeVerIntegracao(m_acesso.papel);
    if (!pagina || semCorpo) {
        if (pagina) {
            m_stack->removeWidget(pagina);
            pagina->deleteLater();
            m_registros.remove(key);
        }
        pagina = montarPagina(key);
        m_paginas.insert(key, pagina);
        m_stack->addWidget(pagina);
    }
    renderSecao(key);
    m_stack->setCurrentWidget(pagina);
}

void AjustesScreen::voltarAoMenu() {
    m_secao.clear();
    if (m_menu)
        m_stack->setCurrentWidget(m_menu);
}

QWidget* AjustesScreen::paginaAtual() const {
    return m_secao.isEmpty() ? nullptr : m_paginas.value(m_secao);
}

RegistroSecao* AjustesScreen::registroSecao() const {
    return m_registros.value(m_secao);
}

QWidget* AjustesScreen::montarPagina(const QString& key) {
    const AjusteMenuItem item = *ajustes_menu::item(key);
    auto* page = new AppPageScaffold(kPaginaLargura);
    page->setObjectName(QStringLiteral("pagina_") + key);
    QPointer<AjustesScreen> self(this);
    AppPageTopBarOptions top;
    top.title = item.titulo;
    top.subtitle = item.descricao;
    top.chipText = QStringLiteral("Admin");
    top.onBack = [self] {
        if (self)
            self->voltarAoMenu();
    };
    page->useAppTopBar(m_container, m_router, top);
    page->useAppBottomNav(m_container, m_router, QStringLiteral("ajustes"));
    page->setTitle(item.titulo);
    page->setSubtitle(item.descricao);
    auto* voltar = new AppButton(QStringLiteral("Voltar"), AppButton::Kind::Outlined);
    voltar->setObjectName(QStringLiteral("voltar"));
    voltar->setIcon(appIcon(AppGlyph::Back));
    connect(voltar, &QPushButton::clicked, this, &AjustesScreen::voltarAoMenu);
    page->setHeaderAction(voltar);

    if (const std::optional<QString> falha = falhaDaPagina(key)) {
        auto* erro = new AppErrorState([self] {
            if (self)
                self->recarregar();
        });
        erro->setObjectName(QStringLiteral("falhaLeitura"));
        erro->setText(*falha);
        m_paginasComFalha.insert(key);
        page->addSection(erro);
    } else if (key == QLatin1String("administracao")) {
        page->addSection(montarEmpresa());
    } else if (key == QLatin1String("acertos")) {
        page->addSection(montarAcerto());
    } else if (key == QLatin1String("permissoes")) {
        page->addSection(montarPermissoes());
    } else if (RegistroSecao* acessos = montarAcessos(key)) {
        m_registros.insert(key, acessos);
        page->addSection(acessos);
    } else if (key == QLatin1String("integracao")) {
        // Only administrators import: for anyone else the page has no body.
        if (ajustes_menu::podeVerIntegracao(m_acesso.papel)) {
            auto* integracao = new IntegracaoSecao(m_container);
            connect(integracao, &IntegracaoSecao::erro, this, &AjustesScreen::mostrarErro);
            page->addSection(integracao);
        }
    } else if (RegistroSecao* secao = montarRegistro(key)) {
        m_registros.insert(key, secao);
        page->addSection(secao);
    }
    page->addStretch();
    return page;
}

// --- Company data
// ----------------------------------------------------------------------------------------------

AppTextField* AjustesScreen::campoEmpresa(const QString& nome) const {
    return m_empresa.value(nome);
}

QWidget* AjustesScreen::montarEmpresa() {
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("empresa"));
    auto* col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(14);

    const auto campo = [this](QVBoxLayout* l, const QString& nome, const QString& label,
                              AppTextFieldOptions o, const QString& valor) {
        auto* f = new AppTextField(label, std::move(o));
        f->setObjectName(nome);
        definirTextoComoVeio(f, valor);
        m_empresa.insert(nome, f);
        l->addWidget(f);
    };
    auto cartao = [col](const QString& titulo) {
        auto* content = new QWidget;
        auto* l = new QVBoxLayout(content);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(12);
        auto* t = new QLabel(titulo.toUpper());
        t->setObjectName(QStringLiteral("cardTitle"));
        t->setStyleSheet(QStringLiteral("font-weight: 700; letter-spacing: 1px; color: %1;")
                             .arg(AppColorsCtx::col(content).textSecondary().name()));
        l->addWidget(t);
        col->addWidget(AppCard::elevated(content));
        return l;
    };

    const EmpresaForm f = EmpresaForm::of(m_empresaSnapshot);
    QVBoxLayout* ident = cartao(QStringLiteral("Identificação"));
    campo(ident, "nome", "Nome da empresa", opcoesTexto(80, TextCapitalization::Words), f.nome);
    campo(ident, "cnpj", "CPF / CNPJ", opcoesDocumento(), f.cnpj);
    campo(ident, "resp", "Responsável (Adm)", opcoesTexto(80, TextCapitalization::Words), f.resp);
    QVBoxLayout* lic = cartao(QStringLiteral("Licença de Pesca"));
    AppTextFieldOptions licenca = opcoesTexto(17, TextCapitalization::Characters);
    licenca.formatters = {std::make_shared<RgpInputFormatter>()};
    campo(lic, "licenca", "Número da licença", licenca, f.licenca);
    AppTextFieldOptions validade;
    validade.keyboardType = TextInputType::datetime();
    validade.formatters = {std::make_shared<DateMaskInputFormatter>()};
    campo(lic, "validade", "Validade", validade, f.validade);
    m_empresa.value("validade")->lineEdit()->setPlaceholderText(QStringLiteral("DD/MM/AAAA"));
    campo(lic, "orgao", "Órgão emissor", opcoesTexto(120, TextCapitalization::Words), f.orgao);

    auto* acoes = new QHBoxLayout;
    acoes->addStretch();
    m_alterar = new AppButton(QStringLiteral("Alterar"), AppButton::Kind::Outlined);
    m_alterar->setObjectName(QStringLiteral("alterar"));
    m_cancelar = new AppButton(QStringLiteral("Cancelar"), AppButton::Kind::Outlined);
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    m_salvar = new AppButton(QStringLiteral("Salvar"), AppButton::Kind::Filled);
    m_salvar->setObjectName(QStringLiteral("salvar"));
    acoes->addWidget(m_alterar);
    acoes->addWidget(m_cancelar);
    acoes->addWidget(m_salvar);
    col->addLayout(acoes);
    connect(m_alterar, &QPushButton::clicked, this, [this] { setEditandoEmpresa(true); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] {
        const EmpresaForm s = EmpresaForm::of(m_empresaSnapshot);
        definirTextoComoVeio(m_empresa.value("nome"), s.nome);
        definirTextoComoVeio(m_empresa.value("cnpj"), s.cnpj);
        definirTextoComoVeio(m_empresa.value("resp"), s.resp);
        definirTextoComoVeio(m_empresa.value("licenca"), s.licenca);
        definirTextoComoVeio(m_empresa.value("validade"), s.validade);
        definirTextoComoVeio(m_empresa.value("orgao"), s.orgao);
        setEditandoEmpresa(false);
    });
    connect(m_salvar, &QPushButton::clicked, this, &AjustesScreen::salvarEmpresaAgora);
    setEditandoEmpresa(m_editandoEmpresa);
    return body;
}

void AjustesScreen::setEditandoEmpresa(bool editando) {
    m_editandoEmpresa = editando;
    for (AppTextField* f : std::as_const(m_empresa))
        if (f->lineEdit())
            f->lineEdit()->setReadOnly(!editando);
    if (m_alterar) {
        m_alterar->setEnabled(!editando);
        m_cancelar->setEnabled(editando);
        m_salvar->setEnabled(editando);
    }
}

void AjustesScreen::salvarEmpresaAgora() {
    // Every save sends all six fields: never over data that was not read.
    if (falhaDaPagina(QStringLiteral("administracao")) || m_empresa.isEmpty())
        return;
    // Sent exactly as typed: masks included, nothing trimmed or checked.
    const EmpresaForm form{m_empresa.value("nome")->text(),     m_empresa.value("cnpj")->text(),
                           m_empresa.value("resp")->text(),     m_empresa.value("licenca")->text(),
                           m_empresa.value("validade")->text(), m_empresa.value("orgao")->text()};
    auto repo = m_repo;
    AppWrite<void> w;
    w.intent = QString::fromUtf8(QJsonDocument(form.toJson()).toJson(QJsonDocument::Compact));
    w.send = [repo, form](QString) { return repo->writeEmpresa(form); };
    w.onSuccess = [this, form] {
        m_empresaSnapshot = form.toContaInfo();
        setEditandoEmpresa(false);
    };
    w.onFailure = [this](const QString& texto) {
        reportUnexpectedError(QStringLiteral("AjustesEmpresa"), texto);
        mostrarErro(QStringLiteral("Não foi possível salvar. Tente novamente."));
    };
    m_empresaMut->run(std::move(w));
}

// --- Registers
// ---------------------------------------------------------------------------------------------------

std::optional<AjustesScreen::Alvos> AjustesScreen::alvosDe(const QString& key) const {
    using namespace AppPermissions;
    if (key == QLatin1String("funcoes"))
        return Alvos{&cadastrosFuncoesCriar, &cadastrosFuncoesEditar, &cadastrosFuncoesExcluir};
    if (key == QLatin1String("pescadores"))
        return Alvos{&cadastrosPescadoresCriar, &cadastrosPescadoresEditar, &cadastrosPescadoresExcluir};
    if (key == QLatin1String("peixes"))
        return Alvos{&cadastrosPeixesCriar, &cadastrosPeixesEditar, &cadastrosPeixesExcluir};
    if (key == QLatin1String("compradores"))
        return Alvos{&cadastrosCompradoresCriar, &cadastrosCompradoresEditar, &cadastrosCompradoresExcluir};
    if (key == QLatin1String("fornecedores"))
        return Alvos{&cadastrosFornecedoresCriar, &cadastrosFornecedoresEditar,
                     &cadastrosFornecedoresExcluir};
    if (key == QLatin1String("pagamentos"))
        return Alvos{&cadastrosFormasPagamentoCriar, &cadastrosFormasPagamentoEditar,
                     &cadastrosFormasPagamentoExcluir};
    // A boat is never deleted: its "Excluir" deactivates it, which editing allows.
    if (key == QLatin1String("barcos"))
        return Alvos{&frotaBarcosCriar, &frotaBarcosEditar, &frotaBarcosEditar};
    if (key == QLatin1String("barcosAdm"))
        return Alvos{&ajustesBarcosAdmCriar, &ajustesBarcosAdmEditar, &ajustesBarcosAdmExcluir};
    if (key == QLatin1String("caixa"))
        return Alvos{&ajustesCaixaReservasCriar, &ajustesCaixaReservasEditar, &ajustesCaixaReservasExcluir};
    if (key == QLatin1String("despesasFixas"))
        return Alvos{&financeiroDespesasFixasLancar, &financeiroDespesasFixasEditar,
                     &financeiroDespesasFixasExcluir};
    return std::nullopt;
}

namespace {

OpsRegistro<PagamentoItem> opsPagamentos() {
    OpsRegistro<PagamentoItem> o;
    o.chave = QStringLiteral("pagamentos");
    o.lista = &AjustesDados::pagamentos;
    o.abrir = [](QWidget* c, std::optional<PagamentoItem> i, Gravacao<PagamentoItem> g) {
        return abrirSheetGravando<PagamentoSheet>(c, std::move(g), std::move(i));
    };
    o.salvar = [](auto repo, PagamentoItem i, IdempotencyKey k) {
        return repo->updatePagamento(std::move(i), std::move(k));
    };
    o.excluir = [](auto repo, PagamentoItem i) { return repo->deletePagamento(std::move(i)); };
    return o;
}

OpsRegistro<PeixeItem> opsPeixes() {
    OpsRegistro<PeixeItem> o;
    o.chave = QStringLiteral("peixes");
    o.lista = &AjustesDados::peixes;
    o.abrir = [](QWidget* c, std::optional<PeixeItem> i, Gravacao<PeixeItem> g) {
        return abrirSheetGravando<PeixeSheet>(c, std::move(g), std::move(i));
    };
    o.salvar = [](auto repo, PeixeItem i, IdempotencyKey k) {
        return repo->updatePeixe(std::move(i), std::move(k));
    };
    o.excluir = [](auto repo, PeixeItem i) { return repo->deletePeixe(std::move(i)); };
    return o;
}

OpsRegistro<CompradorItem> opsCompradores() {
    OpsRegistro<CompradorItem> o;
    o.chave = QStringLiteral("compradores");
    o.lista = &AjustesDados::compradores;
    o.abrir = [](QWidget* c, std::optional<CompradorItem> i, Gravacao<CompradorItem> g) {
        return abrirSheetGravando<CompradorSheet>(c, std::move(g), std::move(i));
    };
    o.salvar = [](auto repo, CompradorItem i, IdempotencyKey k) {
        return repo->updateComprador(std::move(i), std::move(k));
    };
    o.excluir = [](auto repo, CompradorItem i) { return repo->deleteComprador(std::move(i)); };
    return o;
}

OpsRegistro<FuncaoItem> opsFuncoes() {
    OpsRegistro<FuncaoItem> o;
    o.chave = QStringLiteral("funcoes");
    o.lista = &AjustesDados::funcoes;
    o.abrir = [](QWidget* c, std::optional<FuncaoItem> i, Gravacao<FuncaoItem> g) {
        return abrirSheetGravando<FuncaoSheet>(c, std::move(g), std::move(i));
    };
    o.salvar = [](auto repo, FuncaoItem i, IdempotencyKey k) {
        return repo->updateFuncao(std::move(i), std::move(k));
    };
    o.excluir = [](auto repo, FuncaoItem i) { return repo->deleteFuncao(std::move(i)); };
    return o;
}

} // namespace

RegistroSecao* AjustesScreen::montarRegistro(const QString& key) {
    RegistroSecao* s = nullptr;
    if (key == QLatin1String("barcos")) {
        s = new RegistroSecao(QStringLiteral("Barcos Cadastro"), QStringLiteral("Nenhum barco cadastrado."));
        connect(s, &RegistroSecao::adicionar, this, [this] { abrirBarco(-1); });
        connect(s->lista(), &RegistroList::acao, this, [this](AcaoRegistro a, int index) {
            if (a == AcaoRegistro::Editar)
                abrirBarco(index);
            else if (a == AcaoRegistro::Excluir && index < m_dados.barcos.size())
                desativarBarco(m_dados.barcos.at(index).id);
        });
    } else if (key == QLatin1String("barcosAdm")) {
        s = new RegistroSecao(QStringLiteral("Barcos — Adm"),
                              QStringLiteral("Nenhum pescador alocado neste barco."));
        s->setAddText(QStringLiteral("+ Alocar"));
        montarPorBarco(key, s);
    } else if (key == QLatin1String("caixa")) {
        s = new RegistroSecao(QStringLiteral("Caixa e Reservas"), QString());
        montarPorBarco(key, s);
    } else if (key == QLatin1String("despesasFixas")) {
        s = new RegistroSecao(QStringLiteral("Despesas Fixas"), QString());
        montarPorBarco(key, s);
    } else if (key == QLatin1String("funcoes")) {
        s = new RegistroSecao(QStringLiteral("Funções cadastradas"),
                              QStringLiteral("Nenhuma função cadastrada."));
        ligar(s, opsFuncoes());
    } else if (key == QLatin1String("peixes")) {
        s = new RegistroSecao(QStringLiteral("Espécies cadastradas"),
                              QStringLiteral("Nenhuma espécie cadastrada."));
        s->setNota(QStringLiteral("Esta lista é alimentada automaticamente pela tela de Produção."));
        ligar(s, opsPeixes());
    } else if (key == QLatin1String("compradores")) {
        s = new RegistroSecao(QStringLiteral("Compradores cadastrados"),
                              QStringLiteral("Nenhum comprador cadastrado."));
        ligar(s, opsCompradores());
    } else if (key == QLatin1String("fornecedores")) {
        s = new RegistroSecao(QStringLiteral("Fornecedores cadastrados"),
                              QStringLiteral("Nenhum fornecedor cadastrado."));
        OpsRegistro<FornecedorItem> o;
        o.chave = key;
        o.lista = &AjustesDados::fornecedores;
        // The sheet offers the active methods, plus the supplier's own one when it was deactivated.
        QPointer<AjustesScreen> self(this);
        o.abrir = [self](QWidget* c, std::optional<FornecedorItem> i, Gravacao<FornecedorItem> g) {
            const QStringList formas =
                self ? formasParaFornecedor(self->m_dados.pagamentos, i ? i->formaPagamento : QString())
                     : QStringList();
            return abrirSheetGravando<FornecedorSheet>(c, std::move(g), std::move(i), formas);
        };
        o.salvar = [](auto repo, FornecedorItem i, IdempotencyKey k) {
            return repo->updateFornecedor(std::move(i), std::move(k));
        };
        o.excluir = [](auto repo, FornecedorItem i) { return repo->deleteFornecedor(std::move(i)); };
        ligar(s, o);
    } else if (key == QLatin1String("pagamentos")) {
        s = new RegistroSecao(QStringLiteral("Formas de Pagamento"),
                              QStringLiteral("Nenhuma forma de pagamento cadastrada."));
        ligar(s, opsPagamentos());
    } else if (key == QLatin1String("pescadores")) {
        s = new RegistroSecao(QStringLiteral("Pescadores cadastrados"),
                              QStringLiteral("Nenhum pescador cadastrado."));
        OpsRegistro<PescadorItem> o;
        o.chave = key;
        o.lista = &AjustesDados::pescadores;
        o.otimista = true;
        QPointer<AjustesScreen> self(this);
        o.abrir = [self](QWidget* c, std::optional<PescadorItem> i, Gravacao<PescadorItem> g) {
            return abrirSheetGravando<PescadorSheet>(c, std::move(g), std::move(i),
                                                     self ? self->m_dados.funcoes : QList<FuncaoItem>());
        };
        o.salvar = [](auto repo, PescadorItem i, IdempotencyKey k) {
            return repo->updatePescador(std::move(i), std::move(k));
        };
        o.excluir = [](auto repo, PescadorItem i) { return repo->deletePescador(std::move(i)); };
        // A fisherman answered with only his role's id shows the role's name.
        o.ajustar = [self](PescadorItem p) {
            if (self)
                p.funcao = funcaoExibicao(p, self->m_dados.funcoes);
            return p;
        };
        ligar(s, o);
    } else if (key == QLatin1String("despesasVariaveis")) {
        s = new RegistroSecao(QStringLiteral("Despesas Variáveis"),
                              QStringLiteral("Nenhuma categoria cadastrada."));
        s->setIntro(QStringLiteral("Categorias para lançamento em viagens"));
        QPointer<AjustesScreen> self(this);
        connect(s, &RegistroSecao::adicionar, this, [self] { fluxoCategoria(self, -1); });
        connect(s->lista(), &RegistroList::acao, this, [this, self](AcaoRegistro a, int index) {
            if (a == AcaoRegistro::Editar)
                fluxoCategoria(self, index);
            else if (a == AcaoRegistro::Alternar && index < m_dados.despesasVariaveis.size()) {
                const DespesaCategoriaItem c = m_dados.despesasVariaveis.at(index);
                if (c.id && !c.id->isEmpty())
                    gravarCategoria(c, index, c.nome, !c.ativo);
            } else if (a == AcaoRegistro::Excluir)
                excluirCategoria(index);
        });
    }
    return s;
}

template <class R> void AjustesScreen::ligar(RegistroSecao* secao, OpsRegistro<R> ops) {
    QPointer<AjustesScreen> self(this);
    connect(secao, &RegistroSecao::adicionar, this, [self, ops] { fluxoSheet(self, ops, -1); });
    connect(secao->lista(), &RegistroList::acao, this, [this, self, ops](AcaoRegistro a, int index) {
        switch (a) {
        case AcaoRegistro::Editar:
            fluxoSheet(self, ops, index);
            break;
        case AcaoRegistro::Alternar:
            alternar(ops, index);
            break;
        case AcaoRegistro::Excluir:
            excluir(ops, index);
            break;
        case AcaoRegistro::Pin:
            break;
        }
    });
}

template <class R>
QCoro::Task<> AjustesScreen::fluxoSheet(QPointer<AjustesScreen> self, OpsRegistro<R> ops, int posicao) {
    std::optional<R> original;
    if (posicao >= 0) {
        const QList<R>& lista = self->m_dados.*(ops.lista);
        if (posicao >= lista.size())
            co_return;
        original = lista.at(posicao);
    }
    Gravacao<R> gravacao = [self, ops, original, posicao](R novo, FimGravacao fim) {
        if (self)
            self->gravar(ops, original, posicao, std::move(novo), std::move(fim));
    };
    co_await ops.abrir(self, original, std::move(gravacao));
}

template <class R>
void AjustesScreen::gravar(const OpsRegistro<R>& ops, std::optional<R> original, int posicao, R novo,
                           FimGravacao fim) {
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    auto salvar = ops.salvar;
    AppWrite<R> w;
    w.intent = intencao(ops.chave, novo);
    w.send = [repo, salvar, novo](QString key) { return salvar(repo, novo, IdempotencyKey(key)); };
    w.settle = [container](const R&) {
        if (container)
            container->raise(cadastrosAlterados);
    };
    const auto membro = ops.lista;
    const auto ajustar = ops.ajustar;
    w.onSuccess = [this, membro, original, posicao, ajustar, fim](const R& recebida) {
        const R resposta = ajustar ? ajustar(recebida) : recebida;
        QList<R>& lista = m_dados.*membro;
        if (!original) {
            lista.append(resposta);
        } else {
            const int onde = posicaoDe(lista, original->id, posicao, *original);
            if (onde >= 0)
                lista[onde] = resposta;
        }
        renderTodas();
        montarGrade();
        if (fim)
            fim(std::nullopt);
    };
    w.onFailure = [this, fim](const QString& texto) { falhou(texto, fim); };
    mutacao(ops.chave)->run(std::move(w));
}

template <class R> void AjustesScreen::alternar(const OpsRegistro<R>& ops, int posicao) {
    QList<R>& lista = m_dados.*(ops.lista);
    if (posicao < 0 || posicao >= lista.size())
        return;
    const R original = lista.at(posicao);
    R novo = original;
    novo.ativo = !original.ativo;
    AppMutation* m = mutacao(ops.chave);
    if (ops.otimista) {
        lista[posicao] = novo;
        renderTodas();
    }
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    auto salvar = ops.salvar;
    const auto membro = ops.lista;
    const bool otimista = ops.otimista;
    AppWrite<R> w;
    w.intent = intencao(ops.chave, novo);
    w.send = [repo, salvar, novo](QString key) { return salvar(repo, novo, IdempotencyKey(key)); };
    w.settle = [container](const R&) {
        if (container)
            container->raise(cadastrosAlterados);
    };
    const auto ajustar = ops.ajustar;
    w.onSuccess = [this, membro, original, novo, posicao, otimista, ajustar](const R& recebida) {
        const R resposta = ajustar ? ajustar(recebida) : recebida;
        QList<R>& l = m_dados.*membro;
        const int onde = posicaoDe(l, original.id, posicao, otimista ? novo : original);
        if (onde >= 0)
            l[onde] = resposta;
        renderTodas();
    };
    w.onFailure = [this, membro, original, novo, posicao, otimista](const QString& texto) {
        if (otimista) {
            QList<R>& l = m_dados.*membro;
            const int onde = posicaoDe(l, original.id, posicao, novo);
            if (onde >= 0)
                l[onde] = original;
            renderTodas();
        }
        mostrarErro(texto);
    };
    m->run(std::move(w));
}

template <class R> void AjustesScreen::excluir(const OpsRegistro<R>& ops, int posicao) {
    QList<R>& lista = m_dados.*(ops.lista);
    if (posicao < 0 || posicao >= lista.size())
        return;
    const R original = lista.at(posicao);
    AppMutation* m = mutacao(ops.chave);
    const bool otimista = ops.otimista && original.id && !original.id->isEmpty();
    if (otimista) {
        lista.removeAt(posicao);
        renderTodas();
        montarGrade();
    }
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    auto apagar = ops.excluir;
    const auto membro = ops.lista;
    AppWrite<void> w;
    w.intent = QStringLiteral("excluir:") + intencao(ops.chave, original);
    w.send = [repo, apagar, original](QString) { return apagar(repo, original); };
    w.settle = [container] {
        if (container)
            container->raise(cadastrosAlterados);
    };
    w.onSuccess = [this, membro, original, posicao, otimista] {
        if (!otimista) {
            QList<R>& l = m_dados.*membro;
            const int onde = posicaoDe(l, original.id, posicao, original);
            if (onde >= 0)
                l.removeAt(onde);
        }
        renderTodas();
        montarGrade();
    };
    w.onFailure = [this, membro, original, posicao, otimista](const QString& texto) {
        if (otimista) {
            QList<R>& l = m_dados.*membro;
            l.insert(std::min<qsizetype>(posicao, l.size()), original);
            renderTodas();
            montarGrade();
        }
        mostrarErro(texto);
    };
    m->run(std::move(w));
}

// --- Variable-expense categories
// -------------------------------------------------------------------------------------

QCoro::Task<> AjustesScreen::fluxoCategoria(QPointer<AjustesScreen> self, int posicao) {
    std::optional<DespesaCategoriaItem> original;
    if (posicao >= 0) {
        if (posicao >= self->m_dados.despesasVariaveis.size())
            co_return;
        original = self->m_dados.despesasVariaveis.at(posicao);
    }
    const bool ativo = original ? original->ativo : true;
    Gravacao<QString> gravar = [self, original, posicao, ativo](QString nome, FimGravacao fim) {
        if (self)
            self->gravarCategoria(original, posicao, std::move(nome), ativo, std::move(fim));
    };
    co_await abrirCategoriaDialog(self, original ? std::optional<QString>(original->nome) : std::nullopt,
                                  std::move(gravar));
}

void AjustesScreen::gravarCategoria(std::optional<DespesaCategoriaItem> original, int posicao, QString nome,
                                    bool ativo, FimGravacao fim) {
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    const bool soAtivo = original && original->nome == nome && original->ativo != ativo;
    AppWrite<DespesaCategoriaItem> w;
    w.intent = QStringLiteral("categoria:%1:%2:%3")
                   .arg(original ? original->id.value_or(QString()) : QString(), nome,
                        ativo ? QStringLiteral("1") : QStringLiteral("0"));
    const QString id = original ? original->id.value_or(QString()) : QString();
    w.send = [repo, id, nome, ativo](QString key) {
        if (id.isEmpty())
            return repo->createDespesaCategoria(nome, false, ativo, IdempotencyKey(key));
        return repo->updateDespesaCategoria(id, nome, ativo);
    };
    w.settle = [container](const DespesaCategoriaItem&) {
        if (container)
            container->raise(cadastrosAlterados);
    };
    w.onSuccess = [this, original, posicao, soAtivo, fim](const DespesaCategoriaItem& resposta) {
        QList<DespesaCategoriaItem> lista = m_dados.despesasVariaveis;
        if (!original) {
            lista.append(resposta);
        } else {
            const int onde = posicaoDe(lista, original->id, posicao, *original);
            if (onde >= 0)
                lista[onde] = resposta;
        }
        // A toggle keeps the row where it is; a new or renamed category moves to its sorted place.
        if (!soAtivo)
            ordenarCategorias(lista);
        m_dados.despesasVariaveis = lista;
        renderTodas();
        if (fim)
            fim(std::nullopt);
    };
    w.onFailure = [this, fim](const QString& texto) { falhou(texto, fim); };
    mutacao(QStringLiteral("despesasVariaveis"))->run(std::move(w));
}

void AjustesScreen::excluirCategoria(int posicao) {
    if (posicao < 0 || posicao >= m_dados.despesasVariaveis.size())
        return;
    const DespesaCategoriaItem original = m_dados.despesasVariaveis.at(posicao);
    const QString id = original.id.value_or(QString());
    const auto remover = [this, original, posicao] {
        QList<DespesaCategoriaItem> lista = m_dados.despesasVariaveis;
        const int onde = posicaoDe(lista, original.id, posicao, original);
        if (onde >= 0)
            lista.removeAt(onde);
        m_dados.despesasVariaveis = lista;
        renderTodas();
    };
    if (id.isEmpty()) {
        // Never saved: it leaves the page without a request.
        remover();
        invalidarCadastros();
        return;
    }
    auto repo = m_repo;
    QPointer<ProviderContainer> container(&m_container);
    AppWrite<void> w;
    w.intent = QStringLiteral("excluir-categoria:") + id;
    w.send = [repo, id](QString) { return repo->deleteDespesaCategoria(id); };
    w.settle = [container] {
        if (container)
            container->raise(cadastrosAlterados);
    };
    w.onSuccess = remover;
    w.onFailure = [this](const QString& texto) { mostrarErro(texto); };
    mutacao(QStringLiteral("despesasVariaveis"))->run(std::move(w));
}

// --- Rows
// --------------------------------------------------------------------------------------------------------

void AjustesScreen::renderTodas() {
    renderAcerto();
    renderAcessos(QString());
    for (auto it = m_registros.constBegin(); it != m_registros.constEnd(); ++it)
        renderSecao(it.key());
}

void AjustesScreen::renderSecao(const QString& key) {
    if (key == QLatin1String("integracao")) {
        if (QWidget* pagina = m_paginas.value(key))
            if (auto* integracao = pagina->findChild<IntegracaoSecao*>())
                integracao->setBarcos(m_dados.barcos);
        return;
    }
    RegistroSecao* s = m_registros.value(key);
    if (!s)
        return;
    if (key == QLatin1String("barcosAdm") || key == QLatin1String("caixa") ||
        key == QLatin1String("despesasFixas")) {
        renderPorBarco(key);
        return;
    }
    if (key == QLatin1String("usuarios") || key == QLatin1String("perfil")) {
        renderAcessos(key);
        return;
    }
    bool criar = true, editar = true, apagar = true;
    if (const std::optional<Alvos> alvos = alvosDe(key)) {
        criar = m_acesso.pode(*alvos->criar);
        editar = m_acesso.pode(*alvos->editar);
        apagar = m_acesso.pode(*alvos->excluir);
    }
    s->setPodeCriar(criar);
    QList<RegistroLinha> linhas;
    const auto linha = [&](int i, const QString& titulo, const QString& sub, std::optional<bool> ativo,
                           bool toggle) {
        RegistroLinha l;
        l.index = i;
        l.titulo = titulo;
        l.subtitulo = sub;
        l.ativo = ativo;
        l.editar = editar;
        l.alternar = editar && toggle;
        l.excluir = apagar;
        return l;
    };
    const auto agrupado = [&](const QStringList& nomes, const std::function<RegistroLinha(int)>& build) {
        for (const LinhaAgrupada& g : agruparPorInicial(nomes)) {
            if (g.isHeader()) {
                RegistroLinha h;
                h.letra = g.letra;
                linhas.append(h);
            } else {
                linhas.append(build(g.index));
            }
        }
    };
    if (key == QLatin1String("funcoes")) {
        for (int i = 0; i < m_dados.funcoes.size(); ++i) {
            const FuncaoItem& f = m_dados.funcoes.at(i);
            linhas.append(linha(i, f.nome, f.descricao, f.ativo, true));
        }
    } else if (key == QLatin1String("peixes")) {
        for (int i = 0; i < m_dados.peixes.size(); ++i)
            linhas.append(linha(i, m_dados.peixes.at(i).nome, QString(), std::nullopt, false));
    } else if (key == QLatin1String("pagamentos")) {
        for (int i = 0; i < m_dados.pagamentos.size(); ++i)
            linhas.append(
                linha(i, m_dados.pagamentos.at(i).nome, QString(), m_dados.pagamentos.at(i).ativo, true));
    } else if (key == QLatin1String("compradores")) {
        QStringList nomes;
        for (const CompradorItem& c : m_dados.compradores)
            nomes.append(c.nome);
        agrupado(nomes, [&](int i) {
            const CompradorItem& c = m_dados.compradores.at(i);
            return linha(i, c.nome, juntarMeta({c.doc, c.cidade}), c.ativo, true);
        });
    } else if (key == QLatin1String("fornecedores")) {
        QStringList nomes;
        for (const FornecedorItem& f : m_dados.fornecedores)
            nomes.append(f.nome);
        agrupado(nomes, [&](int i) {
            const FornecedorItem& f = m_dados.fornecedores.at(i);
            return linha(i, f.nome, juntarMeta({f.doc, f.cidade}), f.ativo, true);
        });
    } else if (key == QLatin1String("pescadores")) {
        QStringList nomes;
        for (const PescadorItem& p : m_dados.pescadores)
            nomes.append(p.nome);
        agrupado(nomes, [&](int i) {
            const PescadorItem& p = m_dados.pescadores.at(i);
            return linha(i, p.nome, pescadorMeta(p, m_dados.funcoes), p.ativo, true);
        });
    } else if (key == QLatin1String("barcos")) {
        s->setOcupado(m_salvandoBarco);
        for (int i = 0; i < m_dados.barcos.size(); ++i) {
            const Barco& b = m_dados.barcos.at(i);
            RegistroLinha l = linha(i, b.nome, barcoMeta(b), b.ativo, false);
            l.excluir = editar; // "Excluir" deactivates
            linhas.append(l);
        }
    } else if (key == QLatin1String("despesasVariaveis")) {
        for (int i = 0; i < m_dados.despesasVariaveis.size(); ++i) {
            const DespesaCategoriaItem& c = m_dados.despesasVariaveis.at(i);
            linhas.append(linha(i, c.nome, c.ativo ? QStringLiteral("Ativa") : QStringLiteral("Inativa"),
                                c.ativo, true));
        }
    }
    s->setLinhas(std::move(linhas));
}
