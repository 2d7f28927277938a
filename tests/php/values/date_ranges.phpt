--TEST--
dates: a PDF date string with a field or an offset out of range is refused, and date_isvalid checks the offset
--FILE--
<?php
$set = new_objset();
$page = objset_createdict($set);
foreach (array("D:20240229235959+23'59'", "D:99999999999999999999", "D:20241301", "D:20240431",
               "D:20240101240000", "D:20240101000000+99'99'", "D:20240101000000-01'60'") as $text) {
    try {
        $date = new_date(obj_putstring($page, "When", $text));
        printf("%s: %d-%d-%d %d:%d:%d, offset %s%d'%d', %s\n", $text, date_getyear($date), date_getmonth($date),
            date_getday($date), date_gethour($date), date_getminute($date), date_getsecond($date),
            chr(date_getut($date)), date_getuthour($date), date_getutmin($date),
            date_isvalid($date) ? 'valid' : 'invalid');
    } catch (Exception $e) {
        printf("%s: %s (%d)\n", $text, $e->getMessage(), $e->getCode());
    }
}
// Attaching refuses the string and leaves the date as it was.
$date = new_date(2001, chr(2), chr(3), chr(4), chr(5), chr(6));
try {
    date_attach($date, obj_putstring($page, "Bad", "D:20241340"));
} catch (Exception $e) {
    printf("%s; still %d-%d-%d\n", $e->getMessage(), date_getyear($date), date_getmonth($date), date_getday($date));
}

echo "-- the offset of a date made from fields\n";
foreach (array(array('+', 23, 59), array('-', 24, 0), array('+', 5, 60), array('Z', 0, 0), array("\0", 99, 0)) as $c) {
    $date = new_date(2024, chr(1), chr(1), chr(0), chr(0), chr(0));
    qvx_date_ut_set($date, $c[0]);
    qvx_date_ut_hour_set($date, chr($c[1]));
    qvx_date_ut_minutes_set($date, chr($c[2]));
    printf("%s%d'%d': %s\n", $c[0] === "\0" ? 'none ' : $c[0], $c[1], $c[2], date_isvalid($date) ? 'valid' : 'invalid');
}
--EXPECT--
D:20240229235959+23'59': 2024-2-29 23:59:59, offset +23'59', valid
D:99999999999999999999: QVX_DateAttach: PDF date has a field out of range (-3)
D:20241301: QVX_DateAttach: PDF date has a field out of range (-3)
D:20240431: QVX_DateAttach: PDF date has a field out of range (-3)
D:20240101240000: QVX_DateAttach: PDF date has a field out of range (-3)
D:20240101000000+99'99': QVX_DateAttach: PDF date has a field out of range (-3)
D:20240101000000-01'60': QVX_DateAttach: PDF date has a field out of range (-3)
QVX_DateAttach: PDF date has a field out of range; still 2001-2-3
-- the offset of a date made from fields
+23'59': valid
-24'0': invalid
+5'60': invalid
Z0'0': valid
none 99'0': invalid
