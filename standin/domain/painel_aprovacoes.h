#pragma once

namespace standin {
struct Request;
}

namespace standin::painel_aprovacoes {

// A payment authorisation (granted or refused) is a decision on money going out: it takes the right to
// approve outgoing money of the main cash box or the payables' own approval right. Refused with 403 when
// the caller has neither.
void exigirDecisaoDePagamento(Request& req);

} // namespace standin::painel_aprovacoes
