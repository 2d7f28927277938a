--TEST--
placeholders of EXPECTF match what they stand for
--INI--
precision=14
--FILE--
<?php
echo "text: some words here\n";
echo "empty: \n";
echo "int: -42 digits: 123 hex: 0x1fA\n";
echo "float: ", 1.5, " ", -2.5e-10, " ", .25, "\n";
echo "one char: Q\n";
echo "spaces:   \t end\n";
echo "percent: 100%\n";
echo "raw: abc123\n";
echo "multi\nline\nblock\n";
echo "precision: ", ini_get('precision'), "\n";
trigger_error("shown on the output", E_USER_WARNING);
--EXPECTF--
text: %s
empty: %S
int: %i digits: %d hex: 0x%x
float: %f %f %f
one char: %c
spaces:%wend
percent: 100%%
raw: %rabc[0-9]+%r
%a
precision: 14

Warning: shown on the output in %s on line %d
