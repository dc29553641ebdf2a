// Everything the generated envelope code includes besides its own header, so that the C library's `errno`
// macro can be set aside around that header alone: what is included here has been read with it in place.
#pragma once
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>
#include <string>

#include <google/protobuf/arena.h>
#include <google/protobuf/arenastring.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/extension_set.h>
#include <google/protobuf/generated_message_reflection.h>
#include <google/protobuf/generated_message_util.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>
#include <google/protobuf/metadata_lite.h>
#include <google/protobuf/reflection_ops.h>
#include <google/protobuf/repeated_field.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/wire_format.h>
#include <google/protobuf/wire_format_lite.h>

#include "network/proto/account.pb.h"
#include "network/proto/activity.pb.h"
#include "network/proto/ad_mediation.pb.h"
#include "network/proto/bi.pb.h"
#include "network/proto/common.pb.h"
#include "network/proto/coupon.pb.h"
#include "network/proto/error_code.pb.h"
#include "network/proto/gift.pb.h"
#include "network/proto/mail.pb.h"
#include "network/proto/others.pb.h"
#include "network/proto/payment.pb.h"
#include "network/proto/profile.pb.h"
#include "network/proto/user_complain.pb.h"
