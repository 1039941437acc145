#pragma once

// The shared user record made while another holder kept the record store locked at start is
// empty until the store opens; then it takes the stored record (unless a login changed it
// meanwhile) and the login is announced.
namespace UserRecordWait {

// True while the shared record still waits for the store.
bool isWaiting();

}  // namespace UserRecordWait
