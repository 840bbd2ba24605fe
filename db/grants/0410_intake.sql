-- Order intake: the block staging runs with the caller's rights, as the single-line staging does.
GRANT EXECUTE ON FUNCTION ord_auto_dtl_ins_list(varchar, varchar[], integer[], varchar[], varchar[], varchar[],
                                                varchar[], varchar[], varchar[], varchar[], numeric[], numeric[],
                                                varchar[], varchar)
    TO dx_staff, dx_publisher, dx_admin;
