--TEST--
dates: the current time follows the test clock until the system clock is restored
--INI--
velmora_host.test=1
--FILE--
<?php
function now() {
    $date = new_date();
    date_setcurrenttime($date);
    return sprintf("%d-%d-%d %d:%d:%d %s%s", date_getyear($date), date_getmonth($date), date_getday($date),
        date_gethour($date), date_getminute($date), date_getsecond($date), chr(date_getut($date)),
        date_isvalid($date) ? '' : ' (invalid)');
}
foreach ([0, -1, 951782400, 951868799, 1709251199, 4102444799] as $seconds) {
    velmora_test_set_clock($seconds);
    printf("%d: %s\n", $seconds, now());
}
// Times whose year the structure cannot hold leave the date as it was.
foreach ([-62167219201, PHP_INT_MAX, -PHP_INT_MAX - 1] as $seconds) {
    velmora_test_set_clock($seconds);
    printf("%d: %s\n", $seconds, now());
}
velmora_test_set_clock(0);
// The clock stays where it was set.
echo now() === now() ? "fixed\n" : "moving\n";
velmora_test_use_system_clock();
$year = (int)now();
echo $year >= 2024 && $year < 2099 ? "system clock again\n" : "still fixed: " . now() . "\n";
--EXPECTF--
0: 1970-1-1 0:0:0 Z
-1: 1969-12-31 23:59:59 Z
951782400: 2000-2-29 0:0:0 Z
951868799: 2000-2-29 23:59:59 Z
1709251199: 2024-2-29 23:59:59 Z
4102444799: 2099-12-31 23:59:59 Z
-62167219201: 2008-1-1 0:0:0 %s
9223372036854775807: 2008-1-1 0:0:0 %s
-9223372036854775808: 2008-1-1 0:0:0 %s
fixed
system clock again
