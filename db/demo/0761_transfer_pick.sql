-- The several-books pick of the transfer screens: the quantity, the book and its stock, without the
-- outbound pick's rate column (a transfer has no rates).
INSERT INTO find_column (fc_id, fc_code, fc_fieldname, fc_displayname, fc_width, fc_active, fc_alignment,
                         fc_editmask, fc_program, fc_columntype, fc_footer, fc_footertype)
VALUES
    ('GOOD_MST_VIEW_V', '01', 'SEL_QTY', '선택부수', 70, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW_V', '02', 'BAR_CODE', '바코드', 120, '1', '2', NULL, '도서조회', '1', 'Y', '2'),
    ('GOOD_MST_VIEW_V', '03', 'BOOK_NAME', '도서명', 240, '1', '1', NULL, '도서조회', '1', 'N', NULL),
    ('GOOD_MST_VIEW_V', '04', 'PRICE', '정가', 80, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW_V', '05', 'QTY_A', '정품재고', 70, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW_V', '06', 'QTY_B', '반품재고', 70, '1', '3', ',0', '도서조회', '3', 'N', NULL),
    ('GOOD_MST_VIEW_V', '07', 'RELE_LOC', '출고랙', 80, '1', '2', NULL, '도서조회', '1', 'N', NULL)
ON CONFLICT (fc_id, fc_code) DO NOTHING;
