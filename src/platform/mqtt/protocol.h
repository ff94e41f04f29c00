#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/enum.hpp>

#include "base/error.h"

// The values of MQTT 5.0 that the library uses.
namespace Tavimor::Mqtt {

/// The reason codes of CONNACK.
enum class ConnectReason : uint8_t {
  Success = 0,
  UnspecifiedError = 128,
  MalformedPacket = 129,
  ProtocolError = 130,
  ImplementationSpecificError = 131,
  UnsupportedProtocolVersion = 132,
  ClientIdentifierNotValid = 133,
  BadUserNameOrPassword = 134,
  NotAuthorized = 135,
  ServerUnavailable = 136,
  ServerBusy = 137,
  Banned = 138,
  BadAuthenticationMethod = 140,
  TopicNameInvalid = 144,
  PacketTooLarge = 149,
  QuotaExceeded = 151,
  PayloadFormatInvalid = 153,
  RetainNotSupported = 154,
  QoSNotSupported = 155,
  UseAnotherServer = 156,
  ServerMoved = 157,
  ConnectionRateExceeded = 159,
};
BOOST_DESCRIBE_ENUM(ConnectReason, Success, UnspecifiedError, MalformedPacket, ProtocolError,
                    ImplementationSpecificError, UnsupportedProtocolVersion, ClientIdentifierNotValid,
                    BadUserNameOrPassword, NotAuthorized, ServerUnavailable, ServerBusy, Banned,
                    BadAuthenticationMethod, TopicNameInvalid, PacketTooLarge, QuotaExceeded, PayloadFormatInvalid,
                    RetainNotSupported, QoSNotSupported, UseAnotherServer, ServerMoved, ConnectionRateExceeded)

/// The reason codes of DISCONNECT.
enum class DisconnectReason : uint8_t {
  NormalDisconnection = 0,
  DisconnectWithWillMessage = 4,
  UnspecifiedError = 128,
  MalformedPacket = 129,
  ProtocolError = 130,
  ImplementationSpecificError = 131,
  NotAuthorized = 135,
  ServerBusy = 137,
  ServerShuttingDown = 139,
  KeepAliveTimeout = 141,
  SessionTakenOver = 142,
  TopicFilterInvalid = 143,
  TopicNameInvalid = 144,
  ReceiveMaximumExceeded = 147,
  TopicAliasInvalid = 148,
  PacketTooLarge = 149,
  MessageRateTooHigh = 150,
  QuotaExceeded = 151,
  AdministrativeAction = 152,
  PayloadFormatInvalid = 153,
  RetainNotSupported = 154,
  QosNotSupported = 155,
  UseAnotherServer = 156,
  ServerMoved = 157,
  SharedSubscriptionsNotSupported = 158,
  ConnectionRateExceeded = 159,
  MaximumConnectTime = 160,
  SubscriptionIdentifiersNotSupported = 161,
  WildcardSubscriptionsNotSupported = 162,
};
BOOST_DESCRIBE_ENUM(DisconnectReason, NormalDisconnection, DisconnectWithWillMessage, UnspecifiedError, MalformedPacket,
                    ProtocolError, ImplementationSpecificError, NotAuthorized, ServerBusy, ServerShuttingDown,
                    KeepAliveTimeout, SessionTakenOver, TopicFilterInvalid, TopicNameInvalid, ReceiveMaximumExceeded,
                    TopicAliasInvalid, PacketTooLarge, MessageRateTooHigh, QuotaExceeded, AdministrativeAction,
                    PayloadFormatInvalid, RetainNotSupported, QosNotSupported, UseAnotherServer, ServerMoved,
                    SharedSubscriptionsNotSupported, ConnectionRateExceeded, MaximumConnectTime,
                    SubscriptionIdentifiersNotSupported, WildcardSubscriptionsNotSupported)

enum class Qos { AtMostOnce = 0, AtLeastOnce = 1, ExactlyOnce = 2 };

enum class PayloadFormat { Unspecified = 0, CharacterData = 1 };

/// The broker could not be reached, or the connection failed during an operation.
class CommunicationError : public Error {
 public:
  using Error::Error;
};

/// The broker was reached, and the exchange of CONNECT and CONNACK failed.
class ConnectFailedError : public CommunicationError {
 public:
  ConnectFailedError(const std::string& message, ConnectReason reason) : CommunicationError(message), reason_(reason) {}

  /// `UnspecifiedError` when there was no CONNACK.
  ConnectReason Reason() const { return reason_; }

 private:
  ConnectReason reason_;
};

/// The packet is larger than the broker's Maximum Packet Size, and was not sent. The connection is unaffected.
class PacketTooLargeError : public Error {
 public:
  PacketTooLargeError(size_t size, uint32_t limit);

  size_t Size() const { return size_; }
  uint32_t Limit() const { return limit_; }

 private:
  size_t size_;
  uint32_t limit_;
};

/// A connection over plain TCP, with Clean Start and without a session expiry. The host map applies.
struct ConnectOptions {
  std::string Host;
  uint16_t Port = 1883;
  /// A random one when empty.
  std::string ClientId;
  std::string UserName;
  std::optional<std::string> Password;
  std::chrono::seconds KeepAlive{15};
  /// For connecting, and for the final DISCONNECT.
  std::chrono::seconds Timeout{100};
};

struct ConnectResult {
  bool SessionPresent = false;
};

struct Disconnection {
  /// `UnspecifiedError` when the connection ended without a DISCONNECT from either side.
  DisconnectReason Reason = DisconnectReason::UnspecifiedError;
  std::string ReasonString;
  bool WasConnected = false;
};

/// No Local, Retain As Published and Retain Handling are all 0.
struct TopicFilter {
  std::string Topic;
  Mqtt::Qos Qos = Qos::AtMostOnce;
};

struct SubscribeOptions {
  std::vector<TopicFilter> TopicFilters;
  /// 0 for none.
  uint32_t SubscriptionIdentifier = 0;
};

struct Message {
  std::string Topic;
  std::string Payload;
  Mqtt::Qos Qos = Qos::AtMostOnce;
  PayloadFormat Format = PayloadFormat::Unspecified;
  std::optional<std::string> ContentType;
  /// Of a received message: those of the subscriptions that it matched.
  std::vector<uint32_t> SubscriptionIdentifiers;
};

/// Both throw `ArgumentError` for a text that breaks the standard's rules.
void ValidateTopicName(std::string_view topic);
void ValidateTopicFilter(std::string_view filter);

}  // namespace Tavimor::Mqtt
