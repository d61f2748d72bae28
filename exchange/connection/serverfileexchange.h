#pragma once

#include "exchange/connection/server.h"

// The file server of the file exchange: each accepted connection is a ClientFileExchange.
class ServerFileExchange : public Server
{
public:
    using Server::Server;

protected:
    void createClient(QTcpSocket *socket) override;
};
