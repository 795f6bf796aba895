#pragma once

class TfrmClienti;

// Registers what the customer card accepts under the tag "clienti": a customer picked in the
// customer search or the list of customers to call back, and the attached-files dialog's slots.
void acceptCustomerCardTags(TfrmClienti* card);
